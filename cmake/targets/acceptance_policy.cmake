# Acceptance of the privacy-policy text through the real player against the local
# publisher service: the panel from the consent link and from the home button, its
# spinner and retries while the service fails, slow and long answers.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME acceptance_policy
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/game/e2e/accept_policy.py
                 $<TARGET_FILE:lark_player> ${CMAKE_BINARY_DIR}/assets)
set_tests_properties(acceptance_policy PROPERTIES TIMEOUT 300)
