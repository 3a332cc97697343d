# kalto-tool position against kalto-sim: goto and wait, emergency stop, and the refusals
# without link or positioner, each test with its own simulator on a free port.
add_executable(test_position_e2e ${CMAKE_CURRENT_LIST_DIR}/position_e2e_test.cpp
               ${CMAKE_CURRENT_LIST_DIR}/run_e2e_support.cpp ${CMAKE_CURRENT_LIST_DIR}/sim_process.cpp)
target_include_directories(test_position_e2e PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(test_position_e2e PRIVATE kalto_measdef kalto_datafiles kalto_app kalto_fileio kalto_common GTest::gtest
                      GTest::gtest_main)
target_compile_definitions(test_position_e2e PRIVATE KALTO_SIM_BINARY="$<TARGET_FILE:kalto-sim>"
                           KALTO_TOOL_BINARY="$<TARGET_FILE:kalto-tool>")
add_dependencies(test_position_e2e kalto-sim kalto-tool)
add_test(NAME position_e2e COMMAND test_position_e2e)
set_tests_properties(position_e2e PROPERTIES TIMEOUT 300 LABELS e2e)
