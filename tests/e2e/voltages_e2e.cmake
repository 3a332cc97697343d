# Detector voltages and sensor files against kalto-sim: kalto-tool voltages records, the
# VLT file is listed by kalto-tool vlt, reloaded and compared value for value; a signal
# ends a recording and keeps it; the simulator's SCL files are read by kalto-tool scl.
add_executable(test_voltages_e2e ${CMAKE_CURRENT_LIST_DIR}/voltages_e2e_test.cpp ${CMAKE_CURRENT_LIST_DIR}/sim_process.cpp)
target_link_libraries(test_voltages_e2e PRIVATE kalto_positioner_voltages kalto_positioner_sensors GTest::gtest
                      GTest::gtest_main)
target_compile_definitions(test_voltages_e2e PRIVATE KALTO_SIM_BINARY="$<TARGET_FILE:kalto-sim>"
                           KALTO_TOOL_BINARY="$<TARGET_FILE:kalto-tool>")
add_dependencies(test_voltages_e2e kalto-sim kalto-tool)
add_test(NAME voltages_e2e COMMAND test_voltages_e2e)
set_tests_properties(voltages_e2e PROPERTIES TIMEOUT 300 LABELS e2e)
