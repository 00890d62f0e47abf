#!/usr/bin/env bash
# Cross-builds the whole program for 64-bit Windows with mingw-w64 and the Qt
# that scripts/windows-qt.sh built: zet.exe, the floor of its start-up
# benchmark, the window layer's test of the code page, the lister of shown
# windows, the drawer of a line of text, and the Windows package (zip and
# installer). Prints zet.exe's size. Exits with 77 (skipped) when no Qt for
# Windows was given.
#   program-build.sh REPOSITORY BUILD-FOLDER QT-FOLDER
set -euo pipefail
top=$1
build=$2
qt=${3:-}
if [ -z "$qt" ] || [ ! -f "$qt/.complete" ]; then
    echo "SKIP: no Qt for Windows: configure with -DZET_WINDOWS_QT=\"\$(bash scripts/windows-qt.sh)\", as scripts/test.sh does"
    exit 77
fi
cmake -S "$top" -B "$build" --toolchain "$top/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release "-DZET_WINDOWS_QT=$qt" -DZET_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target zet zet_bench_bare_text ansi_test top_windows draw_text windows_package
ls -l "$build"/*.zip "$build"/*-setup.exe 2>/dev/null || true
echo "zet.exe: $(stat -c %s "$build/src/zet.exe") bytes"
