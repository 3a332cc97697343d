# kalto-tool status --serial against kalto-sim's two-line cable on a pseudo-terminal:
# the host's serial procedures and the simulator's half of them were written apart.
add_executable(test_serial_e2e ${CMAKE_CURRENT_LIST_DIR}/serial_e2e_test.cpp ${CMAKE_CURRENT_LIST_DIR}/run_e2e_support.cpp
               ${CMAKE_CURRENT_LIST_DIR}/sim_process.cpp)
target_include_directories(test_serial_e2e PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(test_serial_e2e PRIVATE kalto_measdef kalto_datafiles kalto_app kalto_fileio kalto_common
                      GTest::gtest GTest::gtest_main)
target_compile_definitions(test_serial_e2e PRIVATE KALTO_SIM_BINARY="$<TARGET_FILE:kalto-sim>"
                           KALTO_TOOL_BINARY="$<TARGET_FILE:kalto-tool>")
add_dependencies(test_serial_e2e kalto-sim kalto-tool)
# One entry per case, so that they run side by side: every connection measures the poll
# budget of its port first, which takes two to three seconds.
foreach(case TwoLineStatusShowsTheInstrumentAsOverTheLan WithoutAGpsFixTheSitePositionIsSent
             WrongCheckBytesAreRepeatedFiveTimesAtMost SilenceInAFrameFailsTheConnection
             SixLineStatusOverTheVirtualNullModem SixLineRejectsDamagedFramesAndTakesTheirRepeats
             SixLineWithoutRadiometerFailsTheBaudProgramming ADeviceThatIsNotThereIsNotAvailable)
  add_test(NAME serial_e2e_${case} COMMAND test_serial_e2e --gtest_filter=SerialE2E.${case})
  set_tests_properties(serial_e2e_${case} PROPERTIES TIMEOUT 300 LABELS e2e)
endforeach()
