# kalto-sim as a process: options, the listening line, faults, restarts and clean stops.
add_executable(test_sim_e2e ${CMAKE_CURRENT_LIST_DIR}/sim_e2e_test.cpp ${CMAKE_CURRENT_LIST_DIR}/sim_process.cpp)
target_link_libraries(test_sim_e2e PRIVATE kalto_common GTest::gtest GTest::gtest_main)
target_compile_definitions(test_sim_e2e PRIVATE KALTO_SIM_BINARY="$<TARGET_FILE:kalto-sim>")
add_dependencies(test_sim_e2e kalto-sim)
add_test(NAME sim_e2e COMMAND test_sim_e2e)
set_tests_properties(sim_e2e PROPERTIES TIMEOUT 300 LABELS e2e)
