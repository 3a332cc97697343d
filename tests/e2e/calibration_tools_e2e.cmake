# kalto-tool calibrations and cal-history against kalto-sim and its drive's history files.
add_executable(test_calibration_tools_e2e ${CMAKE_CURRENT_LIST_DIR}/calibration_tools_e2e_test.cpp
               ${CMAKE_CURRENT_LIST_DIR}/sim_process.cpp)
target_link_libraries(test_calibration_tools_e2e PRIVATE kalto_common GTest::gtest GTest::gtest_main)
target_compile_definitions(test_calibration_tools_e2e PRIVATE KALTO_SIM_BINARY="$<TARGET_FILE:kalto-sim>"
                           KALTO_TOOL_BINARY="$<TARGET_FILE:kalto-tool>")
add_dependencies(test_calibration_tools_e2e kalto-sim kalto-tool)
add_test(NAME calibration_tools_e2e COMMAND test_calibration_tools_e2e)
set_tests_properties(calibration_tools_e2e PROPERTIES TIMEOUT 300 LABELS e2e)
