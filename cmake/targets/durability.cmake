# The settings store's crash campaign (docs/durability.md): the crash child, a launch
# of the game core that plays progress steps until it is killed; the campaign that
# kills it and checks the store after each kill; a short campaign in the suite, and
# the campaign's own test against children that break the promise on purpose.
add_executable(crash_child ${CMAKE_SOURCE_DIR}/tests/durability/CrashChild.cpp)
target_compile_options(crash_child PRIVATE ${LARK_WARNINGS})
target_link_libraries(crash_child PRIVATE lark_game_core)

add_library(lark_crash_campaign STATIC ${CMAKE_SOURCE_DIR}/tests/durability/CrashCampaign.cpp)
target_compile_options(lark_crash_campaign PRIVATE ${LARK_WARNINGS})
target_link_libraries(lark_crash_campaign PUBLIC lark_engine)

add_executable(settings_crash_campaign ${CMAKE_SOURCE_DIR}/tests/durability/campaign_main.cpp)
target_compile_options(settings_crash_campaign PRIVATE ${LARK_WARNINGS})
target_link_libraries(settings_crash_campaign PRIVATE lark_crash_campaign)
target_compile_definitions(settings_crash_campaign PRIVATE LARK_CRASH_CHILD="$<TARGET_FILE:crash_child>")
add_dependencies(settings_crash_campaign crash_child)
add_test(NAME settings_crash_campaign COMMAND settings_crash_campaign --kills 20 --seed 17)
set_tests_properties(settings_crash_campaign PROPERTIES TIMEOUT 300 LABELS durability)

add_executable(durability_tests ${CMAKE_SOURCE_DIR}/tests/durability/CrashCampaignTest.cpp)
target_compile_options(durability_tests PRIVATE ${LARK_WARNINGS})
target_link_libraries(durability_tests PRIVATE lark_crash_campaign GTest::gtest GTest::gtest_main)
target_compile_definitions(durability_tests PRIVATE LARK_CRASH_CHILD="$<TARGET_FILE:crash_child>")
add_dependencies(durability_tests crash_child)
gtest_discover_tests(durability_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS unit)
