# Builds every target with the given sanitizers, for `make check`: "address;undefined" or "thread".
set(VELORIN_SANITIZE "" CACHE STRING "Sanitizers for every target (address;undefined or thread)")
if(VELORIN_SANITIZE)
    list(JOIN VELORIN_SANITIZE "," VELORIN_SANITIZE_FLAGS)
    add_compile_options(-fsanitize=${VELORIN_SANITIZE_FLAGS} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${VELORIN_SANITIZE_FLAGS})
    # A finding must fail the run, not scroll past in the log.
    if("undefined" IN_LIST VELORIN_SANITIZE)
        add_compile_options(-fno-sanitize-recover=all)
    endif()
endif()
