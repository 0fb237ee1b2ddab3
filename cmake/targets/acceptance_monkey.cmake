# A short monkey soak of the real game through the player on the built asset pack:
# 2,000 seeded events from a first launch, the same twice, and played again from the
# script of its events.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME acceptance_monkey
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/game/e2e/accept_monkey.py
                 $<TARGET_FILE:lark_player> ${CMAKE_BINARY_DIR}/assets)
set_tests_properties(acceptance_monkey PROPERTIES TIMEOUT 600)
