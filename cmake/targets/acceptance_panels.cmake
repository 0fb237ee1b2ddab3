# Acceptance of the promotion panels through the real player against the local
# publisher service: the more-games page's grid blocks, taps and drags; the exit panel;
# a page opened before the catalogue has come.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME acceptance_panels
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/game/e2e/accept_panels.py
                 $<TARGET_FILE:lark_player> ${CMAKE_BINARY_DIR}/assets)
set_tests_properties(acceptance_panels PROPERTIES TIMEOUT 300)
