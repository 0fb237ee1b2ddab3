# The settings store's kill test runs a separate writer process: a fork of the test
# binary could inherit a lock held by another thread, an exec'd writer cannot.
add_executable(settings_writer ${CMAKE_SOURCE_DIR}/tests/helpers/SettingsWriter.cpp)
target_compile_options(settings_writer PRIVATE ${LARK_WARNINGS})
target_link_libraries(settings_writer PRIVATE lark_engine)
add_dependencies(engine_tests settings_writer)
target_compile_definitions(engine_tests PRIVATE LARK_SETTINGS_WRITER="$<TARGET_FILE:settings_writer>")

# Speed of the settings store (Google Benchmark); never part of ctest.
add_executable(lark_bench_settings ${CMAKE_SOURCE_DIR}/bench/settings_bench.cpp)
target_compile_options(lark_bench_settings PRIVATE ${LARK_WARNINGS})
target_link_libraries(lark_bench_settings PRIVATE lark_engine benchmark::benchmark)
