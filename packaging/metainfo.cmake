# Writes the AppStream metadata of the Linux package from its template. Its
# screenshots are the project's own pictures (docs/screenshots/), which a
# software centre fetches from the web: the address at which that folder is
# published, ending in "/", is given as SCREENSHOTS_URL. Without one, the
# metadata goes without its screenshots rather than name an address no one
# serves.
#   cmake -DTEMPLATE=IN -DOUTPUT=OUT [-DSCREENSHOTS_URL=URL] -P metainfo.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${TEMPLATE} metainfo)
set(block "[ ]*<!-- screenshots -->\n(.*)[ ]*<!-- end of screenshots -->\n")
if(SCREENSHOTS_URL)
    if(NOT SCREENSHOTS_URL MATCHES "^https://.*/$")
        message(FATAL_ERROR "SCREENSHOTS_URL must be an https:// address ending in /: ${SCREENSHOTS_URL}")
    endif()
    string(REGEX REPLACE "${block}" "\\1" metainfo "${metainfo}")
    string(CONFIGURE "${metainfo}" metainfo @ONLY)
else()
    string(REGEX REPLACE "${block}" "" metainfo "${metainfo}")
endif()
file(WRITE ${OUTPUT} "${metainfo}")
