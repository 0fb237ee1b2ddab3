# The desktop player (build/player/lark_player), its bundled demo script, the
# player's unit tests and the end-to-end tests that run the real binary on scripts.

file(GLOB LARK_PLAYER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/player/*.cpp)
list(REMOVE_ITEM LARK_PLAYER_SOURCES ${CMAKE_SOURCE_DIR}/player/main.cpp)

# Everything but main(), so the unit tests link the same code.
add_library(lark_player_core STATIC ${LARK_PLAYER_SOURCES})
target_compile_options(lark_player_core PRIVATE ${LARK_WARNINGS})
target_link_libraries(lark_player_core PUBLIC lark_engine)

if(DEFINED LARK_ASSET_DIR)
  set(LARK_PLAYER_ASSET_DIR ${LARK_ASSET_DIR})
else()
  set(LARK_PLAYER_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
endif()
add_executable(lark_player ${CMAKE_SOURCE_DIR}/player/main.cpp)
target_compile_options(lark_player PRIVATE ${LARK_WARNINGS})
target_compile_definitions(lark_player PRIVATE LARK_PLAYER_ASSET_DIR="${LARK_PLAYER_ASSET_DIR}")
target_link_libraries(lark_player PRIVATE lark_player_core)
set_target_properties(lark_player PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/player)

# The player looks for the demo script next to itself.
configure_file(${CMAKE_SOURCE_DIR}/player/demo.script ${CMAKE_BINARY_DIR}/player/demo.script COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/player/demo-scene.script ${CMAKE_BINARY_DIR}/player/demo-scene.script COPYONLY)

# The asset pack comes from another part of the build, which may be read after this one.
function(lark_player_wants_assets)
  if(TARGET lark_assets)
    add_dependencies(lark_player lark_assets)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL lark_player_wants_assets)

# ---- tests -----------------------------------------------------------------------
file(GLOB LARK_PLAYER_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/player/*.cpp)
add_executable(player_tests ${LARK_PLAYER_TEST_SOURCES})
target_compile_options(player_tests PRIVATE ${LARK_WARNINGS})
target_link_libraries(player_tests PRIVATE lark_player_core GTest::gtest GTest::gtest_main)
gtest_discover_tests(player_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 LABELS unit)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME player_end_to_end
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/player/check_player.py
                 $<TARGET_FILE:lark_player> ${CMAKE_SOURCE_DIR}/tests/player)
set_tests_properties(player_end_to_end PROPERTIES TIMEOUT 300)

# The driver page has a row for every command the player registers.
add_test(NAME player_docs
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/player/check_docs.py ${CMAKE_SOURCE_DIR})

# scripts/gallery.sh on this build, and the README's pictures against docs/gallery/.
add_test(NAME player_gallery
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/player/check_gallery.py
                 ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
set_tests_properties(player_gallery PROPERTIES TIMEOUT 600)
