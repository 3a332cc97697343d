# A measurement on an accelerated kalto-sim stored by kalto-tool send-batch, then its data
# files as netCDF by kalto-tool netcdf, read back with libnetcdf value for value.
add_executable(test_netcdf_e2e ${CMAKE_CURRENT_LIST_DIR}/netcdf_e2e_test.cpp ${CMAKE_CURRENT_LIST_DIR}/run_e2e_support.cpp
               ${CMAKE_CURRENT_LIST_DIR}/sim_process.cpp)
target_include_directories(test_netcdf_e2e PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(test_netcdf_e2e PRIVATE kalto_datafiles_netcdf PkgConfig::NETCDF kalto_measdef kalto_datafiles kalto_app
                      kalto_fileio kalto_common GTest::gtest GTest::gtest_main)
target_compile_definitions(test_netcdf_e2e PRIVATE KALTO_SIM_BINARY="$<TARGET_FILE:kalto-sim>"
                           KALTO_TOOL_BINARY="$<TARGET_FILE:kalto-tool>")
add_dependencies(test_netcdf_e2e kalto-sim kalto-tool)
add_test(NAME netcdf_e2e COMMAND test_netcdf_e2e)
set_tests_properties(netcdf_e2e PROPERTIES TIMEOUT 300 LABELS e2e)
