# Fuzz targets for the parsers of outside data: one entry point per fuzz/fuzz_<name>.cpp.
# Every compiler builds fuzz_replay_<name>, which feeds the seeds of fuzz/corpus/<name>
# to the entry point under ctest; clang also builds the coverage-guided libFuzzer
# binaries fuzz_<name> (target fuzz_all) over an instrumented copy of the engine.

set(LARK_FUZZ_DIR ${CMAKE_SOURCE_DIR}/fuzz)
set(LARK_FUZZ_NAMES layout image plist decoding script selector settings_value outside_json catalogue)
# The player's script reading and selectors are compiled in directly: the player
# library brings the whole game along, which no parser here needs.
set(LARK_FUZZ_PLAYER_SOURCES ${CMAKE_SOURCE_DIR}/player/ScriptReader.cpp ${CMAKE_SOURCE_DIR}/player/Selector.cpp)

function(lark_fuzz_sources name out)
  set(sources ${LARK_FUZZ_DIR}/fuzz_${name}.cpp)
  if(name STREQUAL "script" OR name STREQUAL "selector")
    list(APPEND sources ${LARK_FUZZ_PLAYER_SOURCES})
  endif()
  # The catalogue's reading of an answer depends on the engine alone.
  if(name STREQUAL "catalogue")
    list(APPEND sources ${CMAKE_SOURCE_DIR}/game/publisher/CatalogueAnswer.cpp)
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

foreach(name ${LARK_FUZZ_NAMES})
  lark_fuzz_sources(${name} sources)
  add_executable(fuzz_replay_${name} ${LARK_FUZZ_DIR}/ReplayMain.cpp ${sources})
  target_compile_options(fuzz_replay_${name} PRIVATE ${LARK_WARNINGS})
  target_compile_definitions(fuzz_replay_${name} PRIVATE LARK_FUZZ_DATA_DIR="${LARK_FUZZ_DIR}/data")
  target_link_libraries(fuzz_replay_${name} PRIVATE lark_engine)
  set_target_properties(fuzz_replay_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_test(NAME fuzz_replay_${name} COMMAND fuzz_replay_${name} ${LARK_FUZZ_DIR}/corpus/${name})
  set_tests_properties(fuzz_replay_${name} PROPERTIES TIMEOUT 60 LABELS fuzz)
endforeach()

# Writes the binary seeds (pictures, streams, particle files with embedded pictures);
# run by hand, its output is kept in the source tree.
add_executable(fuzz_make_seeds ${LARK_FUZZ_DIR}/tools/MakeSeeds.cpp)
target_compile_options(fuzz_make_seeds PRIVATE ${LARK_WARNINGS})
target_link_libraries(fuzz_make_seeds PRIVATE PNG::PNG JPEG::JPEG ZLIB::ZLIB)
set_target_properties(fuzz_make_seeds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)

# ---- libFuzzer (clang only) ----------------------------------------------------------
# The engine is compiled a second time with coverage and sanitizers; the copy reads
# lark_engine's settings at the end of configuration, so that parts read after this
# one may still add to them.
function(lark_add_fuzzers)
  # Pointer overflow stays recoverable only so that fuzz/ubsan.supp can exempt a
  # header's; FuzzOptions.cpp makes every other report stop the run all the same.
  set(instrument -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                 -fsanitize-recover=pointer-overflow -fno-omit-frame-pointer -g)
  # Debian's rapidjson declares its iterator comparisons in a way C++20 clang warns
  # about at every use; the warning is the header's, not the caller's.
  set(quiet -Wno-ambiguous-reversed-operator)
  get_target_property(sources lark_engine SOURCES)
  get_target_property(includes lark_engine INCLUDE_DIRECTORIES)
  get_target_property(definitions lark_engine COMPILE_DEFINITIONS)
  get_target_property(libraries lark_engine LINK_LIBRARIES)
  add_library(lark_engine_fuzz STATIC ${sources})
  target_include_directories(lark_engine_fuzz PUBLIC ${includes})
  if(definitions)
    target_compile_definitions(lark_engine_fuzz PUBLIC ${definitions})
  endif()
  target_compile_options(lark_engine_fuzz PRIVATE ${LARK_WARNINGS} ${quiet} ${instrument})
  target_link_libraries(lark_engine_fuzz PUBLIC ${libraries})

  add_custom_target(fuzz_all)
  foreach(name ${LARK_FUZZ_NAMES})
    lark_fuzz_sources(${name} fuzz_sources)
    add_executable(fuzz_${name} ${fuzz_sources} ${LARK_FUZZ_DIR}/FuzzOptions.cpp)
    target_compile_options(fuzz_${name} PRIVATE ${LARK_WARNINGS} ${quiet} ${instrument})
    target_compile_definitions(fuzz_${name} PRIVATE LARK_FUZZ_DATA_DIR="${LARK_FUZZ_DIR}/data"
                                                   LARK_FUZZ_DIR="${LARK_FUZZ_DIR}")
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(fuzz_${name} PRIVATE lark_engine_fuzz)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(fuzz_all fuzz_${name})
  endforeach()
endfunction()
if(CMAKE_CXX_COMPILER_ID MATCHES Clang)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL lark_add_fuzzers)
endif()
