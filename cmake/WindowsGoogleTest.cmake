# GoogleTest in the Windows cross build, from the sources Debian's libgtest-dev ships, and tests run
# under Wine: add_test() and gtest_discover_tests() start each test program through tools/wine-run.sh
# with a Wine prefix of this build's own (made on first use, about 20 s).
# Include it after project() and before the test targets are defined.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# It defines GTest::gtest, GTest::gtest_main, GTest::gmock and GTest::gmock_main itself.
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh --prefix ${CMAKE_BINARY_DIR}/wine-prefix)
endif()
include(GoogleTest)
