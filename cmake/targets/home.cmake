# The home screen and the rating and customer-service prompts through the real
# player on the built asset pack (their unit tests are part of game_tests).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME game_home_end_to_end
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/game/e2e/check_home.py
                 $<TARGET_FILE:lark_player> ${CMAKE_BINARY_DIR}/assets)
set_tests_properties(game_home_end_to_end PROPERTIES TIMEOUT 300)
