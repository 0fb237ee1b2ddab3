# Acceptance of the make-up scene through the real player on the built asset pack:
# strokes painted in two colours, and next with the face photographed.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME acceptance_makeup
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/game/e2e/accept_makeup.py
                 $<TARGET_FILE:lark_player> ${CMAKE_BINARY_DIR}/assets)
set_tests_properties(acceptance_makeup PROPERTIES TIMEOUT 300)
