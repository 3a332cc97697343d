# kalto-tool status against kalto-sim: the host's link talking to the simulated
# radiometer PC over loopback, each test with its own simulator on a free port.
add_executable(test_link_e2e ${CMAKE_CURRENT_LIST_DIR}/link_e2e_test.cpp ${CMAKE_CURRENT_LIST_DIR}/sim_process.cpp)
target_link_libraries(test_link_e2e PRIVATE kalto_link GTest::gtest GTest::gtest_main)
target_compile_definitions(test_link_e2e PRIVATE KALTO_SIM_BINARY="$<TARGET_FILE:kalto-sim>"
                           KALTO_TOOL_BINARY="$<TARGET_FILE:kalto-tool>")
add_dependencies(test_link_e2e kalto-sim kalto-tool)
add_test(NAME link_e2e COMMAND test_link_e2e)
set_tests_properties(link_e2e PROPERTIES TIMEOUT 300 LABELS e2e)
