# The Debian package and the examples for the monthly job. A packager's
# build: scripts/package.sh (release, without tests, then cpack -G DEB).
include(GNUInstallDirs)

set(BBS_PACKAGE_NAME bbs-traffic-tools)
set(BBS_PACKAGE_MAINTAINER "BBS tools maintainers <bbs-tools@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/examples/monthly-report.sh
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${BBS_PACKAGE_NAME}/examples)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/examples/traffic-monthly.service
              ${CMAKE_CURRENT_LIST_DIR}/examples/traffic-monthly.timer
              ${CMAKE_CURRENT_LIST_DIR}/examples/crontab
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${BBS_PACKAGE_NAME}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${BBS_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${BBS_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "traffic report and lookup file for a packet-radio BBS")
set(CPACK_PACKAGE_DESCRIPTION
    "Two terminal programs for the operator (sysop) of a packet-radio BBS.
traffic reads one month of the BBS log and writes the monthly traffic
report: users, connects, messages and forwarding, with a list of the
errors found in the log; it can then take that month out of the log.
vuvodad builds the hierarchical-address lookup file HLOOKUP.KV from the
state files in the VESKA folder.
Both ask their questions on the terminal and take piped answers, so the
monthly report can run from cron or a systemd timer; examples of both
are included.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

if(BUILD_TESTING)
  set(here ${CMAKE_CURRENT_LIST_DIR})
  # cpack on this build tree: the install rules are the same as in a
  # packager's build, as no test is installed. Nobody ships a sanitizer
  # build, and its package would depend on the sanitizer runtimes.
  if(NOT BBS_SANITIZE)
    add_test(NAME package_deb
             COMMAND ${here}/package_test.sh ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}
                     ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION} ${BBS_PACKAGE_NAME})
    # The package is assembled from an install of this tree.
    set_tests_properties(package_deb PROPERTIES SKIP_RETURN_CODE 77 LABELS packaging
                                                RESOURCE_LOCK bbs_install)
  endif()
  add_test(NAME monthly_job_units COMMAND ${here}/units_test.sh ${here}/examples ${PROJECT_SOURCE_DIR}/man)
  bbs_program_path(traffic traffic_path)
  add_test(NAME monthly_job_wrapper
           COMMAND ${here}/monthly_report_test.sh ${here}/examples/monthly-report.sh
                   ${traffic_path} ${PROJECT_SOURCE_DIR})
  set_tests_properties(monthly_job_units monthly_job_wrapper
                       PROPERTIES SKIP_RETURN_CODE 77 LABELS packaging)
endif()
