# Speed measurements (Google Benchmark); never part of ctest.
add_executable(lark_bench_render ${CMAKE_SOURCE_DIR}/bench/render_bench.cpp)
target_compile_options(lark_bench_render PRIVATE ${LARK_WARNINGS})
target_link_libraries(lark_bench_render PRIVATE lark_engine benchmark::benchmark)

# The player window's present path against the drawing of the same frames.
add_executable(lark_bench_window ${CMAKE_SOURCE_DIR}/bench/window_bench.cpp)
target_compile_options(lark_bench_window PRIVATE ${LARK_WARNINGS})
target_link_libraries(lark_bench_window PRIVATE lark_player_core benchmark::benchmark)
