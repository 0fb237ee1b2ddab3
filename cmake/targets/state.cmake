# The game's state, persistence, sound and button bar end to end through the player.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME game_state_end_to_end
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/game/e2e/check_state.py
                 $<TARGET_FILE:lark_player> ${CMAKE_BINARY_DIR}/assets)
set_tests_properties(game_state_end_to_end PROPERTIES TIMEOUT 300)

# The kill test of the game's progress save runs a separate writer process, as the
# settings store's own kill test does.
add_executable(progress_writer ${CMAKE_SOURCE_DIR}/tests/helpers/ProgressWriter.cpp)
target_compile_options(progress_writer PRIVATE ${LARK_WARNINGS})
target_link_libraries(progress_writer PRIVATE lark_game_core)
add_dependencies(game_tests progress_writer)
target_compile_definitions(game_tests PRIVATE LARK_PROGRESS_WRITER="$<TARGET_FILE:progress_writer>")
