# End-to-end checks of the player's window mode: the real binary headless, on SDL's
# offscreen video driver and (when xvfb-run exists) on a virtual X server, with the
# screenshots of one script compared pixel for pixel.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME player_window_end_to_end
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/player/check_window.py $<TARGET_FILE:lark_player>)
set_tests_properties(player_window_end_to_end PROPERTIES TIMEOUT 300)

# A person's play in a real window (xvfb-run, XTest input) recorded with --record and
# played back headless to the same scene, state and picture.
add_test(NAME player_record
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/player/check_record.py
                 $<TARGET_FILE:lark_player> ${CMAKE_BINARY_DIR}/assets)
set_tests_properties(player_record PROPERTIES TIMEOUT 300)
