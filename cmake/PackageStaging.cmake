# Run by cpack on the files it has staged, before it packs them: every file and folder gets the
# sources' time, is readable by all and writable by its owner alone (executables stay executable).
# The DEB generator takes its own times from SOURCE_DATE_EPOCH, and so does our makensis wrapper.
# A zip holds local times: UTC, whatever the packer's time zone. (The umask of the files cpack
# writes itself, such as the members of a .deb, is the caller's: cpack runs under umask 022.)
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_VELORIN_SOURCE_DATE_EPOCH})
set(ENV{TZ} UTC)
execute_process(COMMAND chmod -R u+rw,go-w,a+rX ${CPACK_TEMPORARY_DIRECTORY}
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND find ${CPACK_TEMPORARY_DIRECTORY} -exec touch -h -d @${CPACK_VELORIN_SOURCE_DATE_EPOCH} {} +
                COMMAND_ERROR_IS_FATAL ANY)
