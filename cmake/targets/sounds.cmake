# The asset pack's sounds: lark_soundgen synthesises every sound described in
# assets/sounds/ (JSON, see docs/asset-sounds.md) and writes it as MP3 into
# LARK_ASSET_DIR; target `lark_sounds`, part of `lark_assets`. Also the tool's tests.
pkg_check_modules(LAME REQUIRED IMPORTED_TARGET lame)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)

if(NOT DEFINED LARK_ASSET_DIR)
  set(LARK_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
endif()
include(${CMAKE_SOURCE_DIR}/cmake/tools_common.cmake)

add_library(lark_soundgen_core STATIC
  ${CMAKE_SOURCE_DIR}/tools/soundgen/SoundDescription.cpp
  ${CMAKE_SOURCE_DIR}/tools/soundgen/Synth.cpp
  ${CMAKE_SOURCE_DIR}/tools/soundgen/Mp3Encoder.cpp)
target_include_directories(lark_soundgen_core PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(lark_soundgen_core PRIVATE ${LARK_WARNINGS})
target_link_libraries(lark_soundgen_core PUBLIC lark_tools_common PkgConfig::LAME Threads::Threads)

add_executable(lark_soundgen ${CMAKE_SOURCE_DIR}/tools/soundgen/main.cpp)
target_compile_options(lark_soundgen PRIVATE ${LARK_WARNINGS})
target_link_libraries(lark_soundgen PRIVATE lark_soundgen_core)

# The tool skips sounds newer than their description, so a change encodes again only
# what it touches; the stamp exists only after a run without errors.
file(GLOB_RECURSE LARK_SOUND_DESCRIPTIONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sounds/*.json)
set(LARK_SOUNDS_STAMP ${CMAKE_BINARY_DIR}/lark_sounds.stamp)
add_custom_command(
  OUTPUT ${LARK_SOUNDS_STAMP}
  COMMAND lark_soundgen --out ${LARK_ASSET_DIR} --stamp ${LARK_SOUNDS_STAMP} ${CMAKE_SOURCE_DIR}/assets/sounds
  DEPENDS lark_soundgen ${LARK_SOUND_DESCRIPTIONS}
  COMMENT "Synthesising the sounds of the asset pack"
  VERBATIM)
add_custom_target(lark_sounds DEPENDS ${LARK_SOUNDS_STAMP})
if(TARGET lark_assets)
  add_dependencies(lark_assets lark_sounds)
endif()

# The tool's tests: the synthesiser directly, the program on small descriptions with
# its MP3 decoded by libmpg123 and SDL_mixer, and the game's own sounds.
file(GLOB LARK_SOUNDGEN_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tools/soundgen/*.cpp)
add_executable(soundgen_tests ${LARK_SOUNDGEN_TEST_SOURCES})
target_compile_options(soundgen_tests PRIVATE ${LARK_WARNINGS})
target_link_libraries(soundgen_tests PRIVATE lark_soundgen_core lark_engine PkgConfig::MPG123 PkgConfig::SDL2_MIXER
                      GTest::gtest GTest::gtest_main)
target_compile_definitions(soundgen_tests PRIVATE
  LARK_SOUNDGEN="$<TARGET_FILE:lark_soundgen>"
  LARK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(soundgen_tests lark_soundgen)
gtest_discover_tests(soundgen_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 LABELS unit)
