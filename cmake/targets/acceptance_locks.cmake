# Acceptance of the item locks through the real player on the built asset pack: the
# badges of three lists and the skin-care tools, the reward video from the ready report
# to the unlock, a video left early, a restart, and the window's own ads.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME acceptance_locks
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/game/e2e/accept_locks.py
                 $<TARGET_FILE:lark_player> ${CMAKE_BINARY_DIR}/assets)
set_tests_properties(acceptance_locks PROPERTIES TIMEOUT 300)
