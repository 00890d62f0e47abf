#!/usr/bin/env bash
# Builds everything and runs every test: installs what is missing, configures
# and builds into build/, then runs ctest.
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
    cmake --preset asan-ubsan >/dev/null
    cmake --build --preset asan-ubsan -j "$(nproc)"
    ctest --preset asan-ubsan -j "$(nproc)" "$@"
    exit
fi

cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" -j "$(nproc)"
cd "$top/build"
ctest --output-on-failure -j "$(nproc)" "$@"
