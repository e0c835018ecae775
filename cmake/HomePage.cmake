# The product's web page: what 检测新版 opens, the .deb's Homepage and the AppStream url. A
# packager gives the real one with -DVELORIN_HOME_PAGE=https://...; this is its one place.
set(VELORIN_HOME_PAGE "https://velorin-hash.example.com/" CACHE STRING
    "The product's web page (https://host/...), opened by the home page button")

# It goes verbatim into a C++ string, an XML file and a Debian control file, and a browser opens it:
# an https address of a host, in the characters a URL is written with and nothing that could end a
# string or a list there. Credentials before the host are refused, as they would be shown to all.
function(velorin_check_home_page address)
    set(reason "")
    string(REGEX REPLACE "^https://([^/?#:]*).*" "\\1" host "${address}")
    if(address STREQUAL "")
        set(reason "it is empty")
    elseif(NOT address MATCHES "^https://")
        set(reason "it does not start with https://")
    elseif(address MATCHES "[ \t\r\n]")
        set(reason "it holds a blank")
    elseif(address MATCHES "[\"'`]")
        set(reason "it holds a quote")
    elseif(address MATCHES "^https://([/?#:]|$)")
        set(reason "it names no host")
    elseif(NOT address MATCHES "^https://[A-Za-z0-9.-]+(:[0-9]+)?([/?#]|$)")
        set(reason "its host is not a plain host name (no user, no password, at most a port)")
    elseif(host MATCHES "^[.-]|[.-]$|\\.\\.|-\\.|\\.-")
        set(reason "its host name '${host}' has an empty or malformed part")
    elseif(NOT address MATCHES "^https://[A-Za-z0-9.:-]+([/?#][A-Za-z0-9._~!$&()*+,=:@%/?#-]*)?$")
        set(reason "it holds a character that is not written as is in an address (; < > \\ { } | ^ [ ] or a non-ASCII one); percent-encode it")
    elseif(address MATCHES "%([^0-9A-Fa-f]|.[^0-9A-Fa-f]|.?$)")
        set(reason "a % is not followed by two hexadecimal digits")
    endif()
    if(reason)
        message(FATAL_ERROR "VELORIN_HOME_PAGE is '${address}', which is no home page address: ${reason}. "
                            "Give an https:// address of a host, such as "
                            "-DVELORIN_HOME_PAGE=https://www.example.org/velorin-hash/")
    endif()
endfunction()
velorin_check_home_page("${VELORIN_HOME_PAGE}")
message(STATUS "Home page: ${VELORIN_HOME_PAGE}")

# The AppStream metadata with it, as XML text: the check above leaves & the one character to escape.
string(REPLACE "&" "&amp;" VELORIN_HOME_PAGE_XML "${VELORIN_HOME_PAGE}")
set(VELORIN_METAINFO ${PROJECT_BINARY_DIR}/com.example.velorin_hash.metainfo.xml)
configure_file(${CMAKE_CURRENT_LIST_DIR}/../resources/com.example.velorin_hash.metainfo.xml.in
               ${VELORIN_METAINFO} @ONLY)
