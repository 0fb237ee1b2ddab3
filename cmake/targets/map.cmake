# The map, the trophy shelf and notice, the card album and the step panel's balloons
# end to end through the player on the built asset pack.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME game_map_end_to_end
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/game/e2e/check_map.py
                 $<TARGET_FILE:lark_player> ${CMAKE_BINARY_DIR}/assets)
set_tests_properties(game_map_end_to_end PROPERTIES TIMEOUT 300)
