# Every build is hardened as Debian builds its packages (dpkg-buildflags with hardening=+all, with
# the stack clash and control-flow protections newer Debian releases add), the Windows program as
# far as mingw-w64 goes; and no build path reaches a file, so the same sources give the same bytes
# from any folder.
# The sanitizer builds check our code, they are never shipped: they keep the code generation the
# sanitizers expect: with these protections beside AddressSanitizer's stack frames, a local
# aligned to 64 bytes was placed on 32. Fortified calls would hide the same calls from its checks.
if(NOT VELORIN_SANITIZE)
    add_compile_options(-fstack-protector-strong)
    # mingw-w64 links its libssp, which holds the stack protector's and the fortified calls'
    # checks, only when the link is told.
    add_link_options(-fstack-protector-strong)
    # Fortified calls need the optimiser.
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=3>)
endif()
add_compile_options(-Wformat -Werror=format-security -Wdate-time)

# The binary folder last: inside the sources it is the longer, more precise match, which GCC
# then prefers.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)

if(WIN32)
    # ASLR anywhere in the 64-bit address space, DEP (which also keeps the stack from running), and
    # no link time in the header: two links of the same objects give the same file.
    add_link_options(LINKER:--dynamicbase LINKER:--high-entropy-va LINKER:--nxcompat
                     LINKER:--no-insert-timestamp)
else()
    if(NOT VELORIN_SANITIZE)
        add_compile_options(-fstack-clash-protection -fcf-protection)
    endif()
    # PIE (Qt's targets ask their users for -fPIC, which serves as well) and full RELRO.
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
