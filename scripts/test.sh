#!/usr/bin/env bash
# Builds everything and runs every test: installs what is missing, builds Qt
# for Windows once (scripts/windows-qt.sh), configures build/ with the tests,
# builds it, then runs ctest, which also cross-builds zet.exe and its package
# into build/windows-program and runs them under wine. Each test runs with a home
# and XDG folders of its own, so nothing is written into the user's.
#
# With --sanitize as the first argument, the same suite is built with the
# asan-ubsan preset (AddressSanitizer and UndefinedBehaviorSanitizer) into
# build/asan-ubsan and run there. Any further arguments go to ctest.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/packages.sh"
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

if [ "${1:-}" = "--sanitize" ]; then
    shift
    cd "$top"
    echo "Configuring the sanitizer build in $top/build/asan-ubsan" >&2
    cmake --preset asan-ubsan -DZET_BUILD_TESTS=ON >/dev/null
    echo "Building the program and the tests with the sanitizers" >&2
    cmake --build --preset asan-ubsan -j "$(nproc)"
    echo "Running the tests (the real-X ones run one at a time and take a few minutes)" >&2
    ctest --preset asan-ubsan -j "$(nproc)" "$@"
    exit
fi

# Qt for Windows, for the program's Windows build and its tests under wine:
# built once into the user's cache folder, a few minutes, then reused.
windows_qt=$(bash "$top/scripts/windows-qt.sh")

echo "Configuring the build in $top/build with the tests" >&2
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZET_BUILD_TESTS=ON \
    -DZET_BUILD_BENCHMARKS=ON "-DZET_WINDOWS_QT=$windows_qt" >/dev/null
echo "Building the program and the tests" >&2
cmake --build "$top/build" -j "$(nproc)"
echo "Running the tests (the real-X ones run one at a time and take a few minutes)" >&2
cd "$top/build"
ctest --output-on-failure -j "$(nproc)" "$@"
