# Packages carry the sources' time (tools/source-date.sh says whence) and permissions of their
# own, never the time they were packed or the packer's umask: the same files packed twice, by
# anyone, give the same bytes.
execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../tools/source-date.sh
                OUTPUT_VARIABLE _source_date RESULT_VARIABLE _source_date_result
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT _source_date_result EQUAL 0)
    message(FATAL_ERROR "tools/source-date.sh failed")
endif()
string(REGEX MATCH "^[0-9]+" VELORIN_SOURCE_DATE_EPOCH "${_source_date}")
message(STATUS "Time of the sources: ${_source_date}")

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_VELORIN_SOURCE_DATE_EPOCH ${VELORIN_SOURCE_DATE_EPOCH})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageStaging.cmake)
