# Network administration against kalto-sim, inside a network namespace the test
# process makes for itself: the radiometer's new address and port, its passwords and
# client slot, and kalto-tool's adapters and radiometer-network commands.
add_executable(test_network_e2e ${CMAKE_CURRENT_LIST_DIR}/network_e2e_test.cpp ${CMAKE_CURRENT_LIST_DIR}/sim_process.cpp)
target_link_libraries(test_network_e2e PRIVATE kalto_netadmin GTest::gtest GTest::gtest_main)
target_compile_definitions(test_network_e2e PRIVATE KALTO_SIM_BINARY="$<TARGET_FILE:kalto-sim>"
                           KALTO_TOOL_BINARY="$<TARGET_FILE:kalto-tool>")
add_dependencies(test_network_e2e kalto-sim kalto-tool)
add_test(NAME network_e2e COMMAND test_network_e2e)
set_tests_properties(network_e2e PROPERTIES TIMEOUT 300 LABELS e2e)
