# The platform bridge, the consent panel and the home screen's stars through the real
# player on the built asset pack (the unit tests are in game_tests, the JVM ones in
# game_jni.cmake).
add_test(NAME platform_end_to_end
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/game/e2e/check_platform.py
                 $<TARGET_FILE:lark_player> ${CMAKE_BINARY_DIR}/assets)
set_tests_properties(platform_end_to_end PROPERTIES TIMEOUT 300)
