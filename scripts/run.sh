#!/usr/bin/env bash
# Builds the program and starts it: installs what is missing, configures and
# builds into build/, then runs build/src/zet.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/packages.sh"
ensure_packages "${BUILD_PACKAGES[@]}"

cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" --target zet -j "$(nproc)"

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display to show the program on (DISPLAY is not set)." >&2
    echo "Start it in a virtual X server instead:  xvfb-run -a $top/build/src/zet" >&2
    echo "(xvfb-run comes with Debian's xvfb package: apt-get install xvfb)" >&2
    exit 1
fi
exec "$top/build/src/zet"
