# OpenSSL::Crypto in the Windows cross build: a static libcrypto built from Debian's own openssl source
# package by tools/build-openssl-windows.sh (once per version, cached; the first build takes minutes).
# VELORIN_OPENSSL_WINDOWS_PREFIX names a prefix (include/, lib/libcrypto.a) to use instead.
set(VELORIN_OPENSSL_WINDOWS_PREFIX "" CACHE PATH
    "OpenSSL prefix for Windows; empty: built by tools/build-openssl-windows.sh")
# The version of Debian's openssl source package it builds from; empty: the newest Debian serves.
set(VELORIN_OPENSSL_WINDOWS_VERSION "" CACHE STRING
    "The openssl source version for Windows (a rebuild of a release); empty: the newest served")

if(VELORIN_OPENSSL_WINDOWS_PREFIX)
    set(_openssl_prefix ${VELORIN_OPENSSL_WINDOWS_PREFIX})
else()
    message(STATUS "OpenSSL for Windows: tools/build-openssl-windows.sh")
    # Its messages reach the console through stderr; stdout ends with the prefix.
    execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../tools/build-openssl-windows.sh
                            ${VELORIN_OPENSSL_WINDOWS_VERSION}
                    OUTPUT_VARIABLE _openssl_out RESULT_VARIABLE _openssl_result)
    if(NOT _openssl_result EQUAL 0)
        message(FATAL_ERROR "tools/build-openssl-windows.sh failed (${_openssl_result})")
    endif()
    string(STRIP "${_openssl_out}" _openssl_out)
    string(REGEX REPLACE ".*\n" "" _openssl_prefix "${_openssl_out}")
endif()
if(NOT EXISTS ${_openssl_prefix}/lib/libcrypto.a OR NOT EXISTS ${_openssl_prefix}/include/openssl/evp.h)
    message(FATAL_ERROR "No OpenSSL for Windows in '${_openssl_prefix}'")
endif()
message(STATUS "OpenSSL for Windows: ${_openssl_prefix}")
# For the notes of a release.
set(VELORIN_OPENSSL_WINDOWS_USED ${_openssl_prefix} CACHE INTERNAL "The OpenSSL prefix of this build")

# Even a program that only digests pulls in the socket BIOs (ws2_32) and the Windows certificate store
# loader (crypt32); gcc adds kernel32, advapi32 (CryptGenRandom) and user32 by itself. The gdi32 of
# OpenSSL's own mingw64 link line is not referenced by 3.0's libcrypto.
add_library(OpenSSL::Crypto STATIC IMPORTED)
set_target_properties(OpenSSL::Crypto PROPERTIES
    IMPORTED_LOCATION ${_openssl_prefix}/lib/libcrypto.a
    INTERFACE_INCLUDE_DIRECTORIES ${_openssl_prefix}/include
    INTERFACE_LINK_LIBRARIES "ws2_32;crypt32")
