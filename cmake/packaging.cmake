# The Debian package: `cpack -G DEB` in the build tree makes kalto_<version>_<arch>.deb
# with the three programs, their man pages (made from their --help texts), a desktop
# entry and an icon. Its dependencies are computed from the programs' shared libraries
# by dpkg-shlibdeps, and the programs are stripped. libnetcdf is opened at run time, not
# linked, so dpkg-shlibdeps cannot see it: its package is asked of dpkg instead.
include(GNUInstallDirs)

set(KALTO_PROGRAMS "")
set(KALTO_MAN_PAGES "")
foreach(entry "kalto|host program of the ORVEN-KALTO microwave radiometer"
              "kalto-tool|the KALTO host program's file and radiometer work on the command line"
              "kalto-sim|simulated radiometer PC of the ORVEN-KALTO radiometer")
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 program)
  list(GET entry 1 summary)
  if(NOT TARGET ${program})
    continue()
  endif()
  list(APPEND KALTO_PROGRAMS ${program})
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DNAME=${program} "-DSUMMARY=${summary}"
            -DVERSION=${PROJECT_VERSION} -DOUTPUT=${page} -P ${PROJECT_SOURCE_DIR}/cmake/help_to_man.cmake
    DEPENDS ${program} ${PROJECT_SOURCE_DIR}/cmake/help_to_man.cmake
    COMMENT "Man page of ${program}" VERBATIM)
  list(APPEND KALTO_MAN_PAGES ${page})
endforeach()
if(KALTO_MAN_PAGES)
  add_custom_target(kalto_man_pages ALL DEPENDS ${KALTO_MAN_PAGES})
  install(FILES ${KALTO_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/kalto.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/kalto.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalto)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "KALTO developers <kalto@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Host program of the ORVEN-KALTO microwave radiometer")
set(CPACK_PACKAGE_DESCRIPTION
    "Operates the ORVEN-KALTO radiometer over LAN or serial line, stores, joins, archives and converts its data files (ASCII, CF netCDF-4), with kalto-tool for the same work on the command line and kalto-sim, a simulated radiometer.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(KALTO_NETCDF_SONAME)
  get_filename_component(netcdf_directory ${KALTO_NETCDF_LIBRARY} DIRECTORY)
  execute_process(COMMAND dpkg-query --search ${netcdf_directory}/${KALTO_NETCDF_SONAME}
                  OUTPUT_VARIABLE netcdf_owner RESULT_VARIABLE netcdf_search)
  if(netcdf_search EQUAL 0 AND netcdf_owner MATCHES "^([^:, ]+)")
    set(CPACK_DEBIAN_PACKAGE_DEPENDS ${CMAKE_MATCH_1})
  else()
    message(WARNING "no Debian package holds ${KALTO_NETCDF_SONAME}: the package will not depend on it")
  endif()
endif()
include(CPack)

# Builds the package and checks it without installing it (label: packaging).
if(KALTO_WITH_GUI AND NOT KALTO_SANITIZE AND NOT KALTO_TSAN AND NOT KALTO_FUZZ)
  add_test(NAME debian_package
           COMMAND ${PROJECT_SOURCE_DIR}/packaging/check_package.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(debian_package PROPERTIES TIMEOUT 600 LABELS packaging)
endif()
