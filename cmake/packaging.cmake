# Release packages (cpack in a build folder): the .deb in a Release build, the portable .tar.gz
# in a Release build with CALLSIEVE_PORTABLE, the .zip in a Windows Release build. The texts
# they hold beside the program are in packaging/.
option(CALLSIEVE_PORTABLE "Link the program fully static and package it as a .tar.gz" OFF)

set(CPACK_PACKAGE_NAME callsieve)
set(CPACK_PACKAGE_VENDOR "the CALLSIEVE authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "copy the contacts with listed stations from a station log")
set(CPACK_STRIP_FILES ON)
set(texts ${PROJECT_SOURCE_DIR}/packaging)
set(licence ${PROJECT_SOURCE_DIR}/LICENSE)
set(example_files ${PROJECT_SOURCE_DIR}/examples/log.txt ${PROJECT_SOURCE_DIR}/examples/log.adi
                  ${PROJECT_SOURCE_DIR}/examples/log.cbr ${PROJECT_SOURCE_DIR}/examples/members.txt
                  ${PROJECT_SOURCE_DIR}/examples/roster.txt)

# The licence's text is read when configuring: a change to it configures again.
file(READ ${licence} licence_text)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${licence})
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" unused "${licence_text}")
set(licence_holder ${CMAKE_MATCH_1})

# Writes SOURCE into the build folder as NAME with CR LF line ends, for Windows' own editors.
function(write_with_crlf source name)
    file(READ ${source} text)
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${CMAKE_BINARY_DIR}/${name} "${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

# Debian keeps manual pages and changelogs compressed, without a time stamp in the header.
function(compress_for_debian source name)
    set(compressed ${CMAKE_BINARY_DIR}/${name})
    add_custom_command(OUTPUT ${compressed}
                       COMMAND gzip -9 -n -c ${source} > ${compressed}
                       DEPENDS ${source})
    # A target named as its file would make Make's rule depend on itself.
    string(MAKE_C_IDENTIFIER "compress_${name}" target)
    add_custom_target(${target} ALL DEPENDS ${compressed})
endfunction()

if(WIN32)
    # Everything in one folder: the program beside its README, its licences and the sample files.
    enable_language(RC)
    string(REPLACE "." "," version_numbers "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
    configure_file(${texts}/windows/version.rc.in ${CMAKE_BINARY_DIR}/version.rc @ONLY)
    target_sources(callsieve PRIVATE ${CMAKE_BINARY_DIR}/version.rc)
    write_with_crlf(${texts}/windows/README.txt README.txt)
    write_with_crlf(${licence} LICENSE.txt)
    # The notices of the threads library that the static C++ runtime brings into the .exe.
    write_with_crlf(${texts}/windows/NOTICES.txt NOTICES.txt)
    install(TARGETS callsieve RUNTIME DESTINATION .)
    install(FILES ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/LICENSE.txt
                  ${CMAKE_BINARY_DIR}/NOTICES.txt DESTINATION .)
    install(FILES ${example_files} DESTINATION examples)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME windows-x86_64)
elseif(CALLSIEVE_PORTABLE)
    # A static program runs on any x86-64 Linux, whatever its C library: a dynamically linked
    # one built here needs the C library of the build system (2.34 or later), and one with
    # only the C++ runtime static needs 2.36.
    target_link_options(callsieve PRIVATE -static)
    install(TARGETS callsieve RUNTIME DESTINATION .)
    install(FILES ${texts}/linux/README ${licence} ${PROJECT_SOURCE_DIR}/callsieve.1
            DESTINATION .)
    install(FILES ${example_files} DESTINATION examples)
    set(CPACK_GENERATOR TGZ)
    set(CPACK_SYSTEM_NAME linux-x86_64)
else()
    include(GNUInstallDirs)
    install(TARGETS callsieve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    compress_for_debian(${PROJECT_SOURCE_DIR}/callsieve.1 callsieve.1.gz)
    install(FILES ${CMAKE_BINARY_DIR}/callsieve.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    compress_for_debian(${texts}/debian/changelog changelog.gz)
    # The machine-readable copyright file carries the licence's grant as its Expat licence.
    string(FIND "${licence_text}" "Permission is hereby granted" grant_start)
    string(SUBSTRING "${licence_text}" ${grant_start} -1 licence_grant)
    string(STRIP "${licence_grant}" licence_grant)
    string(REPLACE "\n\n" "\n.\n" licence_grant "${licence_grant}")
    string(REPLACE "\n" "\n " licence_grant " ${licence_grant}")
    configure_file(${texts}/debian/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/copyright ${CMAKE_BINARY_DIR}/changelog.gz
                  ${PROJECT_SOURCE_DIR}/README.md
            DESTINATION ${CMAKE_INSTALL_DOCDIR})
    install(FILES ${example_files} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
    file(READ ${texts}/debian/description CPACK_PACKAGE_DESCRIPTION)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${texts}/debian/description)
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the CALLSIEVE authors <callsieve@example.org>")
    set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
endif()

include(CPack)
