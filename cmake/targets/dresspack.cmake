# The dress-up, cake and groom selection pictures and layouts are written by a script
# (tools/dresspack/dress_pack.py); the files in assets/ must be what it writes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME dress_pack_generated
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/tools/check_pack_generated.py
                 ${CMAKE_SOURCE_DIR}/tools/dresspack/dress_pack.py pictures/wc_3,pictures/wc_4,pictures/wc_5,pictures/3)
