# Speed measurements (Google Benchmark); never part of ctest.
add_executable(lark_bench_render ${CMAKE_SOURCE_DIR}/bench/render_bench.cpp)
target_compile_options(lark_bench_render PRIVATE ${LARK_WARNINGS})
target_link_libraries(lark_bench_render PRIVATE lark_engine benchmark::benchmark)

# The player window's present path against the drawing of the same frames.
add_executable(lark_bench_window ${CMAKE_SOURCE_DIR}/bench/window_bench.cpp)
target_compile_options(lark_bench_window PRIVATE ${LARK_WARNINGS})
target_link_libraries(lark_bench_window PRIVATE lark_player_core benchmark::benchmark)

# The brush's stroke against the least work it could do and the literal footprints.
add_executable(lark_bench_brush ${CMAKE_SOURCE_DIR}/bench/brush_bench.cpp)
target_compile_options(lark_bench_brush PRIVATE ${LARK_WARNINGS})
target_link_libraries(lark_bench_brush PRIVATE lark_game_core benchmark::benchmark)

# Reading a catalogue answer in MB/s, against rapidjson's plain parse of the same body.
add_executable(lark_bench_catalogue ${CMAKE_SOURCE_DIR}/bench/catalogue_bench.cpp)
target_compile_options(lark_bench_catalogue PRIVATE ${LARK_WARNINGS})
target_link_libraries(lark_bench_catalogue PRIVATE lark_game_core benchmark::benchmark)
