# kalto-tool send-batch against an accelerated kalto-sim: batches, hourly files, ASCII
# copies, TRK rollover, crash recovery and signals, each case its own test entry (so
# that they run side by side) with its own simulator on a free port. The batch
# control (halt, continue, terminate) is driven through the link core directly.
add_executable(test_run_e2e ${CMAKE_CURRENT_LIST_DIR}/run_e2e_test.cpp ${CMAKE_CURRENT_LIST_DIR}/run_e2e_support.cpp
               ${CMAKE_CURRENT_LIST_DIR}/sim_process.cpp)
target_include_directories(test_run_e2e PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(test_run_e2e PRIVATE kalto_measdef kalto_datafiles kalto_app kalto_fileio kalto_common
                      GTest::gtest GTest::gtest_main)
target_compile_definitions(test_run_e2e PRIVATE KALTO_SIM_BINARY="$<TARGET_FILE:kalto-sim>"
                           KALTO_TOOL_BINARY="$<TARGET_FILE:kalto-tool>")
add_dependencies(test_run_e2e kalto-sim kalto-tool)
foreach(case InvalidFirstEntryAndTimeStampSuffix AsciiCopiesLeaveNoTemporaryFiles UnlimitedHourlyFiles
             TrkHourlyRollover CrashedRunIsRecovered SignalFinishesFilesWithoutTerminating RefusesWithoutValidDefinition)
  add_test(NAME run_e2e_${case} COMMAND test_run_e2e --gtest_filter=RunE2e.${case})
  set_tests_properties(run_e2e_${case} PROPERTIES TIMEOUT 300 LABELS e2e)
endforeach()

add_executable(test_run_control_e2e ${CMAKE_CURRENT_LIST_DIR}/run_control_e2e_test.cpp
               ${CMAKE_CURRENT_LIST_DIR}/run_e2e_support.cpp ${CMAKE_CURRENT_LIST_DIR}/sim_process.cpp)
target_include_directories(test_run_control_e2e PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(test_run_control_e2e PRIVATE kalto_measdef_control kalto_measdef kalto_link kalto_datafiles kalto_app
                      kalto_fileio kalto_common GTest::gtest GTest::gtest_main)
target_compile_definitions(test_run_control_e2e PRIVATE KALTO_SIM_BINARY="$<TARGET_FILE:kalto-sim>"
                           KALTO_TOOL_BINARY="$<TARGET_FILE:kalto-tool>")
add_dependencies(test_run_control_e2e kalto-sim)
add_test(NAME run_control_e2e COMMAND test_run_control_e2e)
set_tests_properties(run_control_e2e PROPERTIES TIMEOUT 300 LABELS e2e)
