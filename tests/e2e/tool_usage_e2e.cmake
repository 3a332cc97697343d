# kalto-tool's command line: every command's help, the one wording of a refused command
# line with exit status 2, failed work with 1, and the progress line that a terminal gets and a pipe does not.
add_executable(test_tool_usage ${CMAKE_CURRENT_LIST_DIR}/tool_usage_test.cpp ${CMAKE_CURRENT_LIST_DIR}/tool_progress_test.cpp
               ${CMAKE_CURRENT_LIST_DIR}/tool_cal_log_test.cpp ${CMAKE_CURRENT_LIST_DIR}/tool_run.cpp)
target_include_directories(test_tool_usage PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(test_tool_usage PRIVATE kalto_calibration kalto_datafiles kalto_fileio kalto_common GTest::gtest GTest::gtest_main
                      util)
target_compile_definitions(test_tool_usage PRIVATE KALTO_TOOL_BINARY="$<TARGET_FILE:kalto-tool>")
add_dependencies(test_tool_usage kalto-tool)
add_test(NAME tool_usage COMMAND test_tool_usage)
set_tests_properties(tool_usage PROPERTIES TIMEOUT 120 LABELS e2e)
