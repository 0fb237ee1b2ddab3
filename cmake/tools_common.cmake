# What the asset tools share (tools/common/): their command line, up-to-date checks,
# parallel runner and JSON description reading. Included by each tool's part.
include_guard(GLOBAL)

add_library(lark_tools_common STATIC
  ${CMAKE_SOURCE_DIR}/tools/common/ToolMain.cpp
  ${CMAKE_SOURCE_DIR}/tools/common/JsonFile.cpp)
target_include_directories(lark_tools_common PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(lark_tools_common PRIVATE ${LARK_WARNINGS})
target_link_libraries(lark_tools_common PUBLIC Threads::Threads)
if(TARGET RapidJSON)
  target_link_libraries(lark_tools_common PUBLIC RapidJSON)
elseif(RapidJSON_INCLUDE_DIRS)
  target_include_directories(lark_tools_common PUBLIC ${RapidJSON_INCLUDE_DIRS})
endif()
