# The sun scan through the host's link against kalto-sim: the simulator's misalignment is
# found by the host's evaluation.
add_executable(test_adjustment_e2e ${CMAKE_CURRENT_LIST_DIR}/adjustment_e2e_test.cpp ${CMAKE_CURRENT_LIST_DIR}/sim_process.cpp)
target_link_libraries(test_adjustment_e2e PRIVATE kalto_link kalto_positioner_astronomy GTest::gtest GTest::gtest_main)
target_compile_definitions(test_adjustment_e2e PRIVATE KALTO_SIM_BINARY="$<TARGET_FILE:kalto-sim>")
add_dependencies(test_adjustment_e2e kalto-sim)
add_test(NAME adjustment_e2e COMMAND test_adjustment_e2e)
set_tests_properties(adjustment_e2e PROPERTIES TIMEOUT 300 LABELS e2e)
