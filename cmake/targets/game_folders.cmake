# The game's folders depend one way (docs/architecture.md): every include of game/
# keeps to the order, and every singleton of game/ is in the reset between runs. The
# order check also runs on a fixture with one upward include, which it must name.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(LARK_FOLDERS_CHECK ${CMAKE_SOURCE_DIR}/tests/game/check_folders.py ${CMAKE_SOURCE_DIR}/game
                       ${CMAKE_SOURCE_DIR}/tests/game/folders_fixture/game)
add_test(NAME game_folders
         COMMAND Python3::Interpreter ${LARK_FOLDERS_CHECK} FolderOrder)
add_test(NAME game_folders_names_upward_include
         COMMAND Python3::Interpreter ${LARK_FOLDERS_CHECK} UpwardInclude)
add_test(NAME game_singletons
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/game/check_singletons.py ${CMAKE_SOURCE_DIR}/game)
