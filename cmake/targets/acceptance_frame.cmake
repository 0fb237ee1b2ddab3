# Acceptance of the game's frame through the real player on the built asset pack:
# launch, consent, switches and the state they read, the button bar, sound, the banner
# strip, banner and reward callbacks, the home screen's stars.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME acceptance_frame
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/game/e2e/accept_frame.py
                 $<TARGET_FILE:lark_player> ${CMAKE_BINARY_DIR}/assets)
set_tests_properties(acceptance_frame PROPERTIES TIMEOUT 300)
