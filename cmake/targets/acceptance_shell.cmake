# Acceptance of the game's shell (home, map, step panel, trophies and cards, rating and
# customer-service prompts) through the real player on the built asset pack.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME game_shell_acceptance
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/game/e2e/accept_shell.py
                 $<TARGET_FILE:lark_player> ${CMAKE_BINARY_DIR}/assets)
set_tests_properties(game_shell_acceptance PROPERTIES TIMEOUT 600)
