# The program as a Windows user gets it: a zip of zet.exe with a short text,
# and, where Debian's NSIS is installed, an installer with a Start-menu entry
# and an uninstaller. Both are made by the target windows_package, part of the
# build, beside zet.exe in the build folder:
#   zet-VERSION-windows-x64.zip and zet-VERSION-windows-x64-setup.exe
set(ZET_PACKAGE_NAME zet-${PROJECT_VERSION}-windows-x64)
set(ZET_PACKAGE_STAGE ${CMAKE_CURRENT_BINARY_DIR}/${ZET_PACKAGE_NAME})
set(ZET_PACKAGE_TEXT ${ZET_PACKAGE_STAGE}/readme.txt)
configure_file(windows/readme.txt ${ZET_PACKAGE_TEXT} @ONLY NEWLINE_STYLE CRLF)

set(ZET_PACKAGE_ZIP ${CMAKE_BINARY_DIR}/${ZET_PACKAGE_NAME}.zip)
add_custom_command(OUTPUT ${ZET_PACKAGE_ZIP}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:zet> ${ZET_PACKAGE_STAGE}/zet.exe
    COMMAND ${CMAKE_COMMAND} -E rm -f ${ZET_PACKAGE_ZIP}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${ZET_PACKAGE_ZIP} --format=zip zet.exe readme.txt
    WORKING_DIRECTORY ${ZET_PACKAGE_STAGE}
    DEPENDS zet ${ZET_PACKAGE_TEXT}
    COMMENT "Packing ${ZET_PACKAGE_NAME}.zip")
set(ZET_PACKAGES ${ZET_PACKAGE_ZIP})

find_program(ZET_MAKENSIS makensis NO_CMAKE_FIND_ROOT_PATH)
if(ZET_MAKENSIS)
    set(ZET_PACKAGE_SETUP ${CMAKE_BINARY_DIR}/${ZET_PACKAGE_NAME}-setup.exe)
    add_custom_command(OUTPUT ${ZET_PACKAGE_SETUP}
        COMMAND ${ZET_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION}
            -DPROGRAM=$<TARGET_FILE:zet> -DTEXT=${ZET_PACKAGE_TEXT}
            -DICON=${PROJECT_SOURCE_DIR}/resources/zet.ico -DOUTPUT=${ZET_PACKAGE_SETUP}
            ${CMAKE_CURRENT_SOURCE_DIR}/windows/installer.nsi
        DEPENDS zet ${ZET_PACKAGE_TEXT} windows/installer.nsi
        COMMENT "Making the installer ${ZET_PACKAGE_NAME}-setup.exe")
    list(APPEND ZET_PACKAGES ${ZET_PACKAGE_SETUP})
else()
    message(STATUS "makensis (Debian: nsis) not found: no Windows installer, the zip only")
endif()
add_custom_target(windows_package ALL DEPENDS ${ZET_PACKAGES})
