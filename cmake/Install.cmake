# Where a Linux desktop finds the program: the executable on the PATH, its menu entry, its icon at
# every size of the hicolor theme and its AppStream metadata for software centres; the manual page
# and the licence. `make package` turns the same rules into a Debian package.
include(GNUInstallDirs)

install(TARGETS velorin-hash RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/velorin-hash.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Drawn by tools/make-icon.py and committed, so a build needs no drawing tool.
install(DIRECTORY resources/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${VELORIN_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian keeps the changelog and manual pages compressed; -n leaves out the name and time, so the
# same sources give the same package.
set(VELORIN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/velorin-hash)
set(VELORIN_CHANGELOG_GZ ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
set(VELORIN_MANUAL_GZ ${CMAKE_CURRENT_BINARY_DIR}/velorin-hash.1.gz)
foreach(pair "resources/debian/changelog;${VELORIN_CHANGELOG_GZ}"
             "resources/velorin-hash.1;${VELORIN_MANUAL_GZ}")
    list(GET pair 0 source)
    list(GET pair 1 compressed)
    add_custom_command(
        OUTPUT ${compressed}
        COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/${source} > ${compressed}
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${source}
        VERBATIM)
endforeach()
add_custom_target(velorin_compressed_docs ALL DEPENDS ${VELORIN_CHANGELOG_GZ} ${VELORIN_MANUAL_GZ})
install(FILES ${VELORIN_MANUAL_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES resources/debian/copyright ${VELORIN_CHANGELOG_GZ} DESTINATION ${VELORIN_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velorin-hash)
set(CPACK_PACKAGE_VENDOR "Velorin")
set(CPACK_PACKAGE_CONTACT "Velorin Hash authors <velorin-hash@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "MD5, SHA1 and CRC32 digests of files and typed text")
# Lines within 80 columns: Debian's tools show the description as it is written.
set(CPACK_PACKAGE_DESCRIPTION [=[
A small desktop utility with a Chinese interface that computes the MD5, SHA1
or CRC32 digest of a file or of typed text, checks it against a reference
value and saves it to a report file. Typed text is digested as code page 936
(GBK) bytes, so its digest matches the one of the Windows version.]=])
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VELORIN_HOME_PAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Libraries come from dpkg-shlibdeps; what is loaded at run time without being linked is named here:
# the interface is Chinese and unreadable without a CJK font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk")
# Under fcitx5, the input method of most Chinese desktops, a Qt 6 program gets no pinyin input
# without this plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fcitx5-frontend-qt6")
include(CPack)
