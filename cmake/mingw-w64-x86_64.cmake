# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (the posix thread
# flavour, which the C++ threads of GoogleTest need). Programs are linked
# statically, so they run without the compiler's DLLs beside them, and run on
# this machine under wine when wine64 is installed:
#   cmake -S tests/windows/core -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
# The whole program also needs Qt built for Windows (scripts/windows-qt.sh
# prints its folder) and the host's Qt tools:
#   cmake -S . -B build-windows-program --toolchain cmake/mingw-w64-x86_64.cmake \
#       -DZET_WINDOWS_QT="$(bash scripts/windows-qt.sh)"
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZET_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZET_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZET_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZET_MINGW_TRIPLE}-windres)

# Headers and libraries of the target only (the compiler's, and Qt's where
# given); programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ZET_MINGW_TRIPLE} ${ZET_WINDOWS_QT})
if(ZET_WINDOWS_QT)
    set(CMAKE_PREFIX_PATH ${ZET_WINDOWS_QT})
    set(QT_HOST_PATH /usr)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# add_test runs the Windows programs through wine, unless told another way.
find_program(ZET_WINE64 wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(ZET_WINE64 AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ZET_WINE64})
endif()
