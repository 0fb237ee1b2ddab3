# The HTTP client's extras: the loopback test server linked into the player's tests,
# and the client's speed measurement (Google Benchmark; never part of ctest).

# player_tests is made by another part, which may be read after this one.
function(lark_http_player_tests)
  if(TARGET player_tests)
    target_sources(player_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/engine/services/LoopbackHttpServer.cpp)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL lark_http_player_tests)

add_executable(lark_bench_http ${CMAKE_SOURCE_DIR}/bench/http_bench.cpp
                               ${CMAKE_SOURCE_DIR}/tests/engine/services/LoopbackHttpServer.cpp)
target_compile_options(lark_bench_http PRIVATE ${LARK_WARNINGS})
target_link_libraries(lark_bench_http PRIVATE lark_engine benchmark::benchmark)
