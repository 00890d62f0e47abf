# The program as a Windows user gets it: a zip of zet.exe with a short text,
# its licences and the notices of the code of others in it, and, where
# Debian's NSIS is installed, an installer that shows the licences, with a
# Start-menu entry and an uninstaller. Both are made by the target
# windows_package, part of the build, beside zet.exe in the build folder:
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

# third-party-licenses.txt: the notices and licences of the code of others in
# zet.exe, those of the code that the static Qt holds (which
# scripts/windows-qt.sh reads from Qt's source into the Qt it builds) and
# Debian's copyright file of the MinGW-w64 run time linked in.
get_filename_component(ZET_QT_PREFIX ${Qt6_DIR}/../../.. ABSOLUTE)
set(ZET_QT_THIRD_PARTY ${ZET_QT_PREFIX}/licenses/qt-third-party.txt)
set(ZET_MINGW_COPYRIGHT /usr/share/doc/mingw-w64-x86-64-dev/copyright)
foreach(text ZET_QT_THIRD_PARTY ZET_MINGW_COPYRIGHT)
    if(NOT EXISTS ${${text}})
        message(FATAL_ERROR "${${text}} is missing: the Windows package would lack the notices of "
            "the code of others in zet.exe (run scripts/windows-qt.sh again for Qt's)")
    endif()
    file(READ ${${text}} ${text}_TEXT)
    string(STRIP "${${text}_TEXT}" ${text}_TEXT)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${${text}})
endforeach()
set(ZET_PACKAGE_THIRD_PARTY ${ZET_PACKAGE_STAGE}/third-party-licenses.txt)
configure_file(windows/third-party-licenses.txt ${CMAKE_CURRENT_BINARY_DIR}/third-party-licenses.txt
    @ONLY)
# (The texts put in keep their own line ends: here every line is ended for
# Windows, and the package's copy is replaced only when it differs, so the
# packages are made again only then.)
file(READ ${CMAKE_CURRENT_BINARY_DIR}/third-party-licenses.txt ZET_THIRD_PARTY_TEXT)
string(REPLACE "\r\n" "\n" ZET_THIRD_PARTY_TEXT "${ZET_THIRD_PARTY_TEXT}")
string(REPLACE "\n" "\r\n" ZET_THIRD_PARTY_TEXT "${ZET_THIRD_PARTY_TEXT}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/third-party-licenses.crlf.txt "${ZET_THIRD_PARTY_TEXT}")
configure_file(${CMAKE_CURRENT_BINARY_DIR}/third-party-licenses.crlf.txt ${ZET_PACKAGE_THIRD_PARTY}
    COPYONLY)

set(ZET_PACKAGE_ZIP ${CMAKE_BINARY_DIR}/${ZET_PACKAGE_NAME}.zip)
add_custom_command(OUTPUT ${ZET_PACKAGE_ZIP}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:zet> ${ZET_PACKAGE_STAGE}/zet.exe
    COMMAND ${CMAKE_COMMAND} -E rm -f ${ZET_PACKAGE_ZIP}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${ZET_PACKAGE_ZIP} --format=zip zet.exe readme.txt license.txt
            third-party-licenses.txt
    WORKING_DIRECTORY ${ZET_PACKAGE_STAGE}
    DEPENDS zet ${ZET_PACKAGE_TEXT} ${ZET_PACKAGE_LICENSE} ${ZET_PACKAGE_THIRD_PARTY}
    COMMENT "Packing ${ZET_PACKAGE_NAME}.zip")
set(ZET_PACKAGES ${ZET_PACKAGE_ZIP})

find_program(ZET_MAKENSIS makensis NO_CMAKE_FIND_ROOT_PATH)
if(ZET_MAKENSIS)
    set(ZET_PACKAGE_SETUP ${CMAKE_BINARY_DIR}/${ZET_PACKAGE_NAME}-setup.exe)
    add_custom_command(OUTPUT ${ZET_PACKAGE_SETUP}
        COMMAND ${ZET_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION}
            -DPROGRAM=$<TARGET_FILE:zet> -DTEXT=${ZET_PACKAGE_TEXT} -DLICENSE=${ZET_PACKAGE_LICENSE}
            -DTHIRD_PARTY=${ZET_PACKAGE_THIRD_PARTY}
            -DICON=${PROJECT_SOURCE_DIR}/resources/zet.ico -DOUTPUT=${ZET_PACKAGE_SETUP}
            ${CMAKE_CURRENT_SOURCE_DIR}/windows/installer.nsi
        DEPENDS zet ${ZET_PACKAGE_TEXT} ${ZET_PACKAGE_LICENSE} ${ZET_PACKAGE_THIRD_PARTY}
            windows/installer.nsi
        COMMENT "Making the installer ${ZET_PACKAGE_NAME}-setup.exe")
    list(APPEND ZET_PACKAGES ${ZET_PACKAGE_SETUP})
else()
    message(STATUS "makensis (Debian: nsis) not found: no Windows installer, the zip only")
endif()
add_custom_target(windows_package ALL DEPENDS ${ZET_PACKAGES})
