# The game library in a real JVM. The Java side's test classes (helper double, the
# two callback classes, the probe) as a jar; two test programs that embed the JVM:
#   game_jni_shipped_tests  loads lark_game itself and calls its five callbacks;
#   game_jni_tests          loads lark_game_probe, the same objects plus the probe
#                           natives that launch the game inside the library and
#                           read its state back (the shipped library hides both).
# Each program loads one library: the JVM binds a native to the first library that
# has it, so the two never share a VM.

add_jar(lark_game_jni_java
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/game_jni/java/org/playbox/lib/PlayboxHelper.java
    ${CMAKE_SOURCE_DIR}/tests/game_jni/java/org/playbox/lib/ADBannerManager.java
    ${CMAKE_SOURCE_DIR}/tests/game_jni/java/org/playbox/lib/ADRewardVideoManager.java
    ${CMAKE_SOURCE_DIR}/tests/game_jni/java/org/playbox/lib/JavaSide.java
    ${CMAKE_SOURCE_DIR}/tests/game_jni/java/org/playbox/lib/GameProbe.java
  OUTPUT_NAME lark_game_jni_java)
get_target_property(LARK_GAME_JNI_JAR lark_game_jni_java JAR_FILE)

add_library(lark_game_probe SHARED $<TARGET_OBJECTS:lark_game_objects>
                                   ${CMAKE_SOURCE_DIR}/tests/game_jni/natives/GameProbe.cpp)
target_compile_options(lark_game_probe PRIVATE ${LARK_WARNINGS})
set_target_properties(lark_game_probe PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_link_libraries(lark_game_probe PRIVATE lark_engine)
target_link_options(lark_game_probe PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)

get_filename_component(LARK_GAME_JVM_DIR ${JAVA_JVM_LIBRARY} DIRECTORY)
function(lark_game_jni_test name library)
  add_executable(${name} ${CMAKE_SOURCE_DIR}/tests/jni/JvmStart.cpp ${CMAKE_SOURCE_DIR}/tests/game_jni/GameJvm.cpp ${ARGN})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${JNI_INCLUDE_DIRS})
  target_compile_options(${name} PRIVATE ${LARK_WARNINGS})
  # No engine here: everything of the game runs inside the loaded library.
  target_link_libraries(${name} PRIVATE ${JAVA_JVM_LIBRARY} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES BUILD_RPATH ${LARK_GAME_JVM_DIR})
  target_compile_definitions(${name} PRIVATE
    LARK_GAME_JNI_JAR="${LARK_GAME_JNI_JAR}"
    LARK_GAME_LIBRARY="$<TARGET_FILE:${library}>"
    LARK_ASSET_DIR="${LARK_ASSET_DIR}")
  add_dependencies(${name} lark_game_jni_java ${library})
  if(TARGET lark_assets)
    add_dependencies(${name} lark_assets)
  endif()
  # The JVM handles SIGSEGV itself, and its own allocations look like leaks at exit.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 LABELS unit ENVIRONMENT "ASAN_OPTIONS=handle_segv=0:detect_leaks=0")
endfunction()

lark_game_jni_test(game_jni_shipped_tests lark_game ${CMAKE_SOURCE_DIR}/tests/game_jni/GameShippedTest.cpp)
lark_game_jni_test(game_jni_tests lark_game_probe ${CMAKE_SOURCE_DIR}/tests/game_jni/GameProbeTest.cpp)
