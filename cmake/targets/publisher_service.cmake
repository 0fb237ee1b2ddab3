# The local publisher service (tools/publisher_service): its answers, faults and port.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME publisher_service
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/tools/publisher_service/check_service.py)
set_tests_properties(publisher_service PROPERTIES TIMEOUT 120)
