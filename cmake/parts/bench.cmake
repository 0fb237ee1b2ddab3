# Speed measurements (Google Benchmark); never part of ctest.
add_executable(lark_bench_render ${CMAKE_SOURCE_DIR}/bench/render_bench.cpp)
target_compile_options(lark_bench_render PRIVATE ${LARK_WARNINGS})
target_link_libraries(lark_bench_render PRIVATE lark_engine benchmark::benchmark)

add_executable(lark_bench_brush ${CMAKE_SOURCE_DIR}/bench/brush_bench.cpp)
target_compile_options(lark_bench_brush PRIVATE ${LARK_WARNINGS})
target_link_libraries(lark_bench_brush PRIVATE lark_game_core benchmark::benchmark)
