# The game's state, persistence, sound and button bar end to end through the player.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME game_state_end_to_end
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/game/e2e/check_state.py
                 $<TARGET_FILE:lark_player> ${CMAKE_BINARY_DIR}/assets)
set_tests_properties(game_state_end_to_end PROPERTIES TIMEOUT 300)
