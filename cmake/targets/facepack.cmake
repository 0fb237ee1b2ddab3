# The skin-care and make-up pictures and layouts are written by a script
# (tools/facepack/face_pack.py); the files in assets/ must be what it writes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME face_pack_generated
         COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/tools/check_pack_generated.py
                 ${CMAKE_SOURCE_DIR}/tools/facepack/face_pack.py pictures/wc_1,pictures/wc_2,pictures/frame_list)
