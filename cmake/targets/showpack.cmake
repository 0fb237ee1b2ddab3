# The show scene and screenshot panel pictures and layouts are written by a script
# (tools/showpack/show_pack.py); the files in assets/ must be what it writes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME show_pack_generated
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/tools/check_pack_generated.py
                 ${CMAKE_SOURCE_DIR}/tools/showpack/show_pack.py pictures/wc_6,pictures/printscreen,printscreen)
