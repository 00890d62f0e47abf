#!/usr/bin/env bash
# Builds the program and starts it: installs what is missing, configures and
# builds into build/, then runs build/src/zet. Only what the program itself
# needs is installed and built; the tests are configured by scripts/test.sh.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/packages.sh"
ensure_packages "${BUILD_PACKAGES[@]}"

# A new build folder is configured for the program alone, without the
# benchmarks, whose Google Benchmark only scripts/test.sh and scripts/bench.sh
# install; one that scripts/test.sh configured keeps its tests and benchmarks.
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
[ -f "$top/build/CMakeCache.txt" ] || options+=(-DZET_BUILD_BENCHMARKS=OFF)
echo "Configuring the build in $top/build" >&2
cmake -S "$top" -B "$top/build" "${options[@]}" >/dev/null
echo "Building the program" >&2
cmake --build "$top/build" --target zet -j "$(nproc)"

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display to show the program on (DISPLAY is not set)." >&2
    echo "Start it in a virtual X server instead:  xvfb-run -a $top/build/src/zet" >&2
    echo "(xvfb-run comes with Debian's xvfb and xauth packages: apt-get install xvfb xauth)" >&2
    exit 1
fi
exec "$top/build/src/zet"
