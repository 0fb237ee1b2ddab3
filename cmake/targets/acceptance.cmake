# Acceptance of the player's driver interface: the real binary playing the real game
# on the built asset pack, every option, command, selector and dump checked from the
# outside.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME player_contract_acceptance
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/player/accept_contract.py $<TARGET_FILE:lark_player>)
set_tests_properties(player_contract_acceptance PROPERTIES TIMEOUT 300)
