# The asset pack in LARK_ASSET_DIR: every picture drawn by lark_assetgen from its SVG
# file in assets/pictures/ (see docs/asset-pictures.md), and every other file of
# assets/ copied with its folder. Target `lark_assets` builds it all.
set(LARK_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
include(${CMAKE_SOURCE_DIR}/cmake/tools_common.cmake)

# librsvg draws the pictures (onto cairo surfaces); the engine's image writer writes them.
pkg_check_modules(LIBRSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)

add_library(lark_assetgen_core STATIC ${CMAKE_SOURCE_DIR}/tools/assetgen/SvgPicture.cpp)
target_include_directories(lark_assetgen_core PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(lark_assetgen_core PRIVATE ${LARK_WARNINGS})
target_link_libraries(lark_assetgen_core PUBLIC lark_tools_common lark_engine PkgConfig::LIBRSVG PkgConfig::CAIRO)

add_executable(lark_assetgen ${CMAKE_SOURCE_DIR}/tools/assetgen/main.cpp)
target_compile_options(lark_assetgen PRIVATE ${LARK_WARNINGS})
target_link_libraries(lark_assetgen PRIVATE lark_assetgen_core)

# Everything below assets/ except the picture and sound sources is copied as it stands.
file(GLOB_RECURSE LARK_ASSET_SOURCES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/assets
  ${CMAKE_SOURCE_DIR}/assets/*)
file(GLOB_RECURSE LARK_PICTURE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/pictures/*.svg)
set(LARK_COPIED_ASSETS)
foreach(relative ${LARK_ASSET_SOURCES})
  if(relative MATCHES "^pictures/" OR relative MATCHES "^sounds/.*\\.json$")
    continue()
  endif()
  add_custom_command(
    OUTPUT ${LARK_ASSET_DIR}/${relative}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/${relative} ${LARK_ASSET_DIR}/${relative}
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/${relative}
    VERBATIM)
  list(APPEND LARK_COPIED_ASSETS ${LARK_ASSET_DIR}/${relative})
endforeach()

# The tool skips pictures newer than their SVG, so a change redraws only what it
# touches; the stamp exists only after a run without errors.
set(LARK_PICTURES_STAMP ${CMAKE_BINARY_DIR}/lark_pictures.stamp)
add_custom_command(
  OUTPUT ${LARK_PICTURES_STAMP}
  # Under the sanitizers, librsvg and fontconfig keep caches they never free: leak
  # reports from the libraries at the tool's exit would fail the build.
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:lark_assetgen> --out ${LARK_ASSET_DIR} --stamp ${LARK_PICTURES_STAMP} ${CMAKE_SOURCE_DIR}/assets/pictures
  DEPENDS lark_assetgen ${LARK_PICTURE_SOURCES}
  COMMENT "Drawing the pictures of the asset pack"
  VERBATIM)
add_custom_target(lark_assets ALL DEPENDS ${LARK_PICTURES_STAMP} ${LARK_COPIED_ASSETS})

# The tool's own tests: the pixel conversion directly, and the program on small SVGs.
file(GLOB LARK_ASSETGEN_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tools/assetgen/*.cpp)
add_executable(assetgen_tests ${LARK_ASSETGEN_TEST_SOURCES})
target_compile_options(assetgen_tests PRIVATE ${LARK_WARNINGS})
target_link_libraries(assetgen_tests PRIVATE lark_assetgen_core GTest::gtest GTest::gtest_main)
target_compile_definitions(assetgen_tests PRIVATE LARK_ASSETGEN="$<TARGET_FILE:lark_assetgen>")
add_dependencies(assetgen_tests lark_assetgen)
gtest_discover_tests(assetgen_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 LABELS unit)

# The gallery's small copies of the demo walk's screenshots (scripts/gallery.sh).
add_executable(lark_thumbnail ${CMAKE_SOURCE_DIR}/tools/gallery/thumbnail.cpp)
target_include_directories(lark_thumbnail PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(lark_thumbnail PRIVATE ${LARK_WARNINGS})
target_link_libraries(lark_thumbnail PRIVATE lark_engine)
