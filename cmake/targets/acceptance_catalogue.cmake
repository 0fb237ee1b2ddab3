# Acceptance of the app catalogue through the real player against the local publisher
# service: lists and icons, empty and failing lists asked for again, hostile icons, the
# icons' budget, members missing or of the wrong type.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME acceptance_catalogue
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/game/e2e/accept_catalogue.py
                 $<TARGET_FILE:lark_player> ${CMAKE_BINARY_DIR}/assets)
set_tests_properties(acceptance_catalogue PROPERTIES TIMEOUT 300)
