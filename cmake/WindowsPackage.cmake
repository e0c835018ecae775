# The Windows program's packages, made by `make windows` (cpack in the Windows build folder):
#   velorin-hash-<version>-win64.zip         the program and its licence texts, to run from any folder
#   velorin-hash-<version>-win64-setup.exe   an installer: Program Files, a Start-menu entry, an
#                                            uninstaller, an entry in the system's program list
# The program needs no DLL beside it (a static build); beside it go its licence and the notices of
# what it links in, whose licences ask that their texts go with every copy.
install(TARGETS velorin-hash RUNTIME DESTINATION .)
# As text files a Windows user opens with a double click, with the line ends Notepad of Windows 7
# still needs.
foreach(pair "LICENSE;LICENSE.txt" "THIRD-PARTY-NOTICES.txt;THIRD-PARTY-NOTICES.txt")
    list(GET pair 0 source)
    list(GET pair 1 shipped)
    file(READ ${PROJECT_SOURCE_DIR}/${source} text)
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${CMAKE_BINARY_DIR}/licences/${shipped} "${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${source})
    install(FILES ${CMAKE_BINARY_DIR}/licences/${shipped} DESTINATION .)
endforeach()

set(CPACK_GENERATOR "ZIP;NSIS")
set(CPACK_PACKAGE_NAME velorin-hash)
set(CPACK_PACKAGE_VENDOR "Velorin")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "MD5, SHA1 and CRC32 digests of files and typed text")
set(CPACK_PACKAGE_FILE_NAME velorin-hash-${PROJECT_VERSION}-win64)
# cpack reads this once for each generator: the installer's name says what it is.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/WindowsPackageNames.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} [=[
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()
]=])
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Velorin Hash")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Velorin Hash")
# The Start-menu entry: the program under its product name.
set(CPACK_PACKAGE_EXECUTABLES velorin-hash "Velorin Hash")

set(CPACK_NSIS_PACKAGE_NAME "Velorin Hash")
set(CPACK_NSIS_DISPLAY_NAME "Velorin Hash")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME velorin-hash.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/velorin-hash.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/velorin-hash.ico)
set(CPACK_NSIS_COMPRESSOR lzma)
# It gives the files cpack writes for the installer the sources' time.
set(CPACK_NSIS_EXECUTABLE ${PROJECT_SOURCE_DIR}/tools/makensis-for-cpack.sh)
# The installer's licence page.
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_BINARY_DIR}/licences/LICENSE.txt)
# A 64-bit installer for a 64-bit program: it sees the 64-bit Program Files and registry, and runs
# where only 64-bit programs can.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# Where they land, for the journey that installs them. (Before CPack, which leaves the file name
# of its source package behind.)
set(VELORIN_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}.zip)
set(VELORIN_WINDOWS_SETUP ${CMAKE_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}-setup.exe)
include(CPack)
