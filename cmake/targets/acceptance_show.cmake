# Acceptance of the show scene and the screenshot panel through the real player on the
# built asset pack: the tap that mirrors and the move that drags, the cake switches,
# the tape's clamps, the photo's reset, the one write per capture with the Java calls
# 0.3 s after each press, and the written picture against the screen of its moment.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME acceptance_show
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/game/e2e/accept_show.py
                 $<TARGET_FILE:lark_player> ${CMAKE_BINARY_DIR}/assets)
set_tests_properties(acceptance_show PROPERTIES TIMEOUT 300)
