# Where a Linux desktop finds the program: the executable on the PATH, its menu entry and its icon
# in the hicolor theme. `make package` turns the same rules into a Debian package.
include(GNUInstallDirs)

# The icon theme takes PNG, the window keeps the ICO it embeds; one source picture for both.
add_executable(velorin_icon_png tools/icon-png.cpp)
target_link_libraries(velorin_icon_png PRIVATE Qt6::Gui)
set(VELORIN_ICON_PNG ${CMAKE_CURRENT_BINARY_DIR}/velorin-hash.png)
add_custom_command(
    OUTPUT ${VELORIN_ICON_PNG}
    COMMAND velorin_icon_png ${CMAKE_CURRENT_SOURCE_DIR}/resources/velorin-hash.ico
            ${VELORIN_ICON_PNG} 32
    DEPENDS velorin_icon_png ${CMAKE_CURRENT_SOURCE_DIR}/resources/velorin-hash.ico
    COMMENT "Drawing the icon as PNG")
add_custom_target(velorin_icon ALL DEPENDS ${VELORIN_ICON_PNG})

install(TARGETS velorin-hash RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/velorin-hash.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VELORIN_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velorin-hash)
set(CPACK_PACKAGE_VENDOR "Velorin")
set(CPACK_PACKAGE_CONTACT "Velorin Hash maintainers <velorin-hash@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "MD5, SHA1 and CRC32 digests of files and typed text")
set(CPACK_PACKAGE_DESCRIPTION "A small desktop utility with a Chinese interface that computes \
the MD5, SHA1 or CRC32 digest of a file or of typed text, checks it against a reference value and \
saves it to a report file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Libraries come from dpkg-shlibdeps; what is loaded at run time without being linked is named here:
# the interface is Chinese and unreadable without a CJK font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk")
include(CPack)
