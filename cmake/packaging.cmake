# Release packages (cpack in a build folder): a .deb and a .tar.gz on Linux, a .zip on Windows.
set(CPACK_PACKAGE_NAME callsieve)
set(CPACK_PACKAGE_VENDOR "CALLSIEVE authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Copies the log lines of contacts with the stations of a membership list")
set(CPACK_STRIP_FILES ON)
set(example_files ${PROJECT_SOURCE_DIR}/examples/log.txt ${PROJECT_SOURCE_DIR}/examples/members.txt)

if(WIN32)
    # Everything in one folder: the program beside its README and the sample files.
    install(TARGETS callsieve RUNTIME DESTINATION .)
    install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
    install(FILES ${example_files} DESTINATION examples)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME windows-x86_64)
else()
    include(GNUInstallDirs)
    install(TARGETS callsieve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # Debian keeps manual pages compressed.
    set(manual ${CMAKE_BINARY_DIR}/callsieve.1.gz)
    add_custom_command(OUTPUT ${manual}
                       COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/callsieve.1 > ${manual}
                       DEPENDS ${PROJECT_SOURCE_DIR}/callsieve.1)
    add_custom_target(manual ALL DEPENDS ${manual})
    install(FILES ${manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
    install(FILES ${example_files} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
    set(CPACK_GENERATOR DEB TGZ)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "CALLSIEVE authors <callsieve@example.org>")
    set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
endif()

include(CPack)
