# kalto-tool files against kalto-sim: listings, trees both ways, a hostile radiometer, a
# lost link in the middle of a fetch and the home directory's password.
add_executable(test_files_e2e ${CMAKE_CURRENT_LIST_DIR}/files_e2e_test.cpp ${CMAKE_CURRENT_LIST_DIR}/sim_process.cpp)
target_link_libraries(test_files_e2e PRIVATE kalto_common GTest::gtest GTest::gtest_main)
target_compile_definitions(test_files_e2e PRIVATE KALTO_SIM_BINARY="$<TARGET_FILE:kalto-sim>"
                           KALTO_TOOL_BINARY="$<TARGET_FILE:kalto-tool>")
add_dependencies(test_files_e2e kalto-sim kalto-tool)
add_test(NAME files_e2e COMMAND test_files_e2e)
set_tests_properties(files_e2e PROPERTIES TIMEOUT 300 LABELS e2e)
