# The promotion panels' pictures and layouts are written by a script
# (tools/apppack/app_pack.py); the files in assets/ must be what it writes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME app_pack_generated
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/tools/check_pack_generated.py
                 ${CMAKE_SOURCE_DIR}/tools/apppack/app_pack.py pictures/apps,pictures/moregames,apps)
