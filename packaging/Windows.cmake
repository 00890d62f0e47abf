# The program as a Windows user gets it: a zip of zet.exe with a short text
# and the licences, and, where Debian's NSIS is installed, an installer that
# shows the licences, with a Start-menu entry and an uninstaller. Both are
# made by the target windows_package, part of the build, beside zet.exe in the
# build folder:
#   zet-VERSION-windows-x64.zip and zet-VERSION-windows-x64-setup.exe
set(ZET_PACKAGE_NAME zet-${PROJECT_VERSION}-windows-x64)
set(ZET_PACKAGE_STAGE ${CMAKE_CURRENT_BINARY_DIR}/${ZET_PACKAGE_NAME})
set(ZET_PACKAGE_TEXT ${ZET_PACKAGE_STAGE}/readme.txt)
configure_file(windows/readme.txt ${ZET_PACKAGE_TEXT} @ONLY NEWLINE_STYLE CRLF)
# license.txt: ZET's licence, the GNU GPL, and that of the Qt inside zet.exe,
# the GNU LGPL, each named and then given whole, and where the source is.
find_package(Qt6 REQUIRED COMPONENTS Core)
set(ZET_QT_VERSION ${Qt6_VERSION})
file(READ ${PROJECT_SOURCE_DIR}/LICENSE ZET_GPL_TEXT)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE.LGPL-3 ZET_LGPL_TEXT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/LICENSE.LGPL-3)
# (The texts put in keep their own line ends, so the lines are ended for
# Windows in a second pass over the whole.)
set(ZET_PACKAGE_LICENSE ${ZET_PACKAGE_STAGE}/license.txt)
configure_file(windows/license.txt ${CMAKE_CURRENT_BINARY_DIR}/license.txt @ONLY)
configure_file(${CMAKE_CURRENT_BINARY_DIR}/license.txt ${ZET_PACKAGE_LICENSE} @ONLY NEWLINE_STYLE CRLF)

set(ZET_PACKAGE_ZIP ${CMAKE_BINARY_DIR}/${ZET_PACKAGE_NAME}.zip)
add_custom_command(OUTPUT ${ZET_PACKAGE_ZIP}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:zet> ${ZET_PACKAGE_STAGE}/zet.exe
    COMMAND ${CMAKE_COMMAND} -E rm -f ${ZET_PACKAGE_ZIP}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${ZET_PACKAGE_ZIP} --format=zip zet.exe readme.txt license.txt
    WORKING_DIRECTORY ${ZET_PACKAGE_STAGE}
    DEPENDS zet ${ZET_PACKAGE_TEXT} ${ZET_PACKAGE_LICENSE}
    COMMENT "Packing ${ZET_PACKAGE_NAME}.zip")
set(ZET_PACKAGES ${ZET_PACKAGE_ZIP})

find_program(ZET_MAKENSIS makensis NO_CMAKE_FIND_ROOT_PATH)
if(ZET_MAKENSIS)
    set(ZET_PACKAGE_SETUP ${CMAKE_BINARY_DIR}/${ZET_PACKAGE_NAME}-setup.exe)
    add_custom_command(OUTPUT ${ZET_PACKAGE_SETUP}
        COMMAND ${ZET_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION}
            -DPROGRAM=$<TARGET_FILE:zet> -DTEXT=${ZET_PACKAGE_TEXT} -DLICENSE=${ZET_PACKAGE_LICENSE}
            -DICON=${PROJECT_SOURCE_DIR}/resources/zet.ico -DOUTPUT=${ZET_PACKAGE_SETUP}
            ${CMAKE_CURRENT_SOURCE_DIR}/windows/installer.nsi
        DEPENDS zet ${ZET_PACKAGE_TEXT} ${ZET_PACKAGE_LICENSE} windows/installer.nsi
        COMMENT "Making the installer ${ZET_PACKAGE_NAME}-setup.exe")
    list(APPEND ZET_PACKAGES ${ZET_PACKAGE_SETUP})
else()
    message(STATUS "makensis (Debian: nsis) not found: no Windows installer, the zip only")
endif()
add_custom_target(windows_package ALL DEPENDS ${ZET_PACKAGES})
