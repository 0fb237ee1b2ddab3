# The game's state end to end through the player is part of acceptance_frame.cmake.

# The kill test of the game's progress save runs a separate writer process, as the
# settings store's own kill test does.
add_executable(progress_writer ${CMAKE_SOURCE_DIR}/tests/helpers/ProgressWriter.cpp)
target_compile_options(progress_writer PRIVATE ${LARK_WARNINGS})
target_link_libraries(progress_writer PRIVATE lark_game_core)
add_dependencies(game_tests progress_writer)
target_compile_definitions(game_tests PRIVATE LARK_PROGRESS_WRITER="$<TARGET_FILE:progress_writer>")
