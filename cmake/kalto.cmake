# kalto_core_module(NAME SOURCES... DEPENDS libs...)
# One static library per core subsystem; headers are included as "<sub>/file.h" from core/.
function(kalto_core_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(kalto_${name} STATIC ${ARG_SOURCES})
  target_include_directories(kalto_${name} PUBLIC ${PROJECT_SOURCE_DIR}/core)
  target_link_libraries(kalto_${name} PUBLIC ${ARG_DEPENDS} Threads::Threads)
endfunction()

# kalto_core_test(NAME SOURCES... DEPENDS libs...)
# One GoogleTest executable per subsystem, one ctest entry per executable.
function(kalto_core_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(test_${name} ${ARG_SOURCES})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main GTest::gmock)
  add_test(NAME ${name} COMMAND test_${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS core)
endfunction()
