# Acceptance of the dress-up, cake and groom scenes through the real player on the
# built asset pack: interstitial, reset cells, a drag out of the list, "up"; the cake's
# next button; the groom scene's deaf start and its exit to the centre.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME acceptance_dressup
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/game/e2e/accept_dressup.py
                 $<TARGET_FILE:lark_player> ${CMAKE_BINARY_DIR}/assets)
set_tests_properties(acceptance_dressup PROPERTIES TIMEOUT 300)
