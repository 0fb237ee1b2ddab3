# The Java bridge tested on a real JVM: the Java test doubles (compiled with javac),
# a shared library of natives that the JVM finds by name, and `jni_tests`, which
# embeds the JVM. The engine itself never links libjvm: on a device the VM is given.

add_jar(lark_jni_java
  SOURCES
    ${CMAKE_SOURCE_DIR}/tests/jni/java/org/playbox/lib/HelperRecord.java
    ${CMAKE_SOURCE_DIR}/tests/jni/java/org/playbox/lib/PlayboxHelper.java
    ${CMAKE_SOURCE_DIR}/tests/jni/java/org/playbox/lib/ADBannerManager.java
    ${CMAKE_SOURCE_DIR}/tests/jni/java/org/playbox/lib/ADRewardVideoManager.java
    ${CMAKE_SOURCE_DIR}/tests/jni/java/org/playbox/lib/NativeProbe.java
  OUTPUT_NAME lark_jni_java)
get_target_property(LARK_JNI_JAR lark_jni_java JAR_FILE)

# Loaded by the JVM with System.load, as an app loads the game library. Its engine
# symbols are the test executable's (exported below), so both share one engine.
add_library(lark_jni_natives MODULE ${CMAKE_SOURCE_DIR}/tests/jni/natives/TestNatives.cpp)
target_include_directories(lark_jni_natives PRIVATE ${CMAKE_SOURCE_DIR} ${JNI_INCLUDE_DIRS})
target_compile_options(lark_jni_natives PRIVATE ${LARK_WARNINGS})

get_filename_component(LARK_JVM_LIBRARY_DIR ${JAVA_JVM_LIBRARY} DIRECTORY)
add_executable(jni_tests
  ${CMAKE_SOURCE_DIR}/tests/jni/JvmStart.cpp
  ${CMAKE_SOURCE_DIR}/tests/jni/JvmHarness.cpp
  ${CMAKE_SOURCE_DIR}/tests/jni/JniBridgeTest.cpp)
set_target_properties(jni_tests PROPERTIES ENABLE_EXPORTS ON BUILD_RPATH ${LARK_JVM_LIBRARY_DIR})
target_compile_options(jni_tests PRIVATE ${LARK_WARNINGS})
# Whole: the natives library may use engine symbols this executable itself does not.
target_link_libraries(jni_tests PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,lark_engine>" ${JAVA_JVM_LIBRARY} GTest::gtest GTest::gtest_main)
target_compile_definitions(jni_tests PRIVATE
  LARK_JNI_JAR="${LARK_JNI_JAR}"
  LARK_JNI_NATIVES="$<TARGET_FILE:lark_jni_natives>")
add_dependencies(jni_tests lark_jni_java lark_jni_natives)
# The JVM handles SIGSEGV itself, and its own allocations look like leaks at exit.
gtest_discover_tests(jni_tests DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 120 LABELS unit ENVIRONMENT "ASAN_OPTIONS=handle_segv=0:detect_leaks=0")
