# Speed of touch delivery (Google Benchmark); never part of ctest.
add_executable(lark_bench_events ${CMAKE_SOURCE_DIR}/bench/event_bench.cpp)
target_compile_options(lark_bench_events PRIVATE ${LARK_WARNINGS})
target_link_libraries(lark_bench_events PRIVATE lark_engine benchmark::benchmark)
