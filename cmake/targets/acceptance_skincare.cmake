# Acceptance of the skin-care scene through the real player on the built asset pack:
# the step played from the map to its next button, and a clean face on a new visit.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME acceptance_skincare
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/game/e2e/accept_skincare.py
                 $<TARGET_FILE:lark_player> ${CMAKE_BINARY_DIR}/assets)
set_tests_properties(acceptance_skincare PROPERTIES TIMEOUT 300)
