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

# The game's scenes on the real pack: frames, view builds, memory over switches and
# the demo walk against real time.
add_executable(lark_bench_scenes ${CMAKE_SOURCE_DIR}/bench/scene_bench.cpp)
target_compile_options(lark_bench_scenes PRIVATE ${LARK_WARNINGS})
target_compile_definitions(lark_bench_scenes PRIVATE LARK_BINARY_DIR="${CMAKE_BINARY_DIR}")
target_link_libraries(lark_bench_scenes PRIVATE lark_game_core lark_player_core benchmark::benchmark)
if(TARGET lark_assets)
  add_dependencies(lark_bench_scenes lark_assets lark_player)
endif()

# Reading a catalogue answer in MB/s, against rapidjson's plain parse of the same body.
add_executable(lark_bench_catalogue ${CMAKE_SOURCE_DIR}/bench/catalogue_bench.cpp)
target_compile_options(lark_bench_catalogue PRIVATE ${LARK_WARNINGS})
target_link_libraries(lark_bench_catalogue PRIVATE lark_game_core benchmark::benchmark)

# The policy text's cleaning against the plain reading, and a capped answer's cost.
add_executable(lark_bench_policy ${CMAKE_SOURCE_DIR}/bench/policy_bench.cpp)
target_compile_options(lark_bench_policy PRIVATE ${LARK_WARNINGS})
target_compile_definitions(lark_bench_policy PRIVATE LARK_BINARY_DIR="${CMAKE_BINARY_DIR}")
target_link_libraries(lark_bench_policy PRIVATE lark_game_core benchmark::benchmark)

# Wrapping one long paragraph: the time a glyph for a paragraph ten times longer.
add_executable(lark_bench_label ${CMAKE_SOURCE_DIR}/bench/label_bench.cpp)
target_compile_options(lark_bench_label PRIVATE ${LARK_WARNINGS})
target_link_libraries(lark_bench_label PRIVATE lark_engine benchmark::benchmark)
