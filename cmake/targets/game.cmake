# The game library. One set of objects, built hidden, goes two ways:
#   lark_game       the shared library a device loads: engine inside, and only the
#                   start-up hook, JNI_OnLoad and the five Java callbacks exported;
#   lark_game_core  a static library of the same objects for executables that run
#                   the game in-process (the player, game_tests), so that game and
#                   host share one engine and the tests can reach every class.

file(GLOB_RECURSE LARK_GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)
add_library(lark_game_objects OBJECT ${LARK_GAME_SOURCES})
target_compile_options(lark_game_objects PRIVATE ${LARK_WARNINGS})
set_target_properties(lark_game_objects PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_link_libraries(lark_game_objects PUBLIC lark_engine)

add_library(lark_game_core STATIC $<TARGET_OBJECTS:lark_game_objects>)
target_link_libraries(lark_game_core PUBLIC lark_engine)

add_library(lark_game SHARED $<TARGET_OBJECTS:lark_game_objects>)
# The engine's own symbols stay inside: the Java side sees only our entry points.
target_link_libraries(lark_game PRIVATE lark_engine)
target_link_options(lark_game PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)

# ---- tests -----------------------------------------------------------------------
file(GLOB_RECURSE LARK_GAME_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/game/*.cpp)
add_executable(game_tests ${LARK_GAME_TEST_SOURCES})
target_compile_options(game_tests PRIVATE ${LARK_WARNINGS})
target_link_libraries(game_tests PRIVATE lark_game_core GTest::gtest GTest::gtest_main GTest::gmock)
# A loopback port with nothing listening, for requests that stay unanswered a while.
target_sources(game_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/engine/services/LoopbackHttpServer.cpp)
target_compile_definitions(game_tests PRIVATE LARK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                              LARK_BINARY_DIR="${CMAKE_BINARY_DIR}")
# The tests read pictures of the built asset pack.
if(TARGET lark_assets)
  add_dependencies(game_tests lark_assets)
endif()
gtest_discover_tests(game_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 LABELS unit)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME game_exports
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/game/check_exports.py $<TARGET_FILE:lark_game>)

# The game through the real player: acceptance_frame.cmake and acceptance_shell.cmake.

# The player runs the real game; its part of the build may be read after this one.
function(lark_player_runs_game)
  if(TARGET lark_player_core)
    target_link_libraries(lark_player_core PUBLIC lark_game_core)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL lark_player_runs_game)
