#!/usr/bin/env bash
# Measures the Windows program under wine and prints a table: zet.exe's size,
# and the time from its start to the runner's first mapped and painted window
# against the floor-text program (bench/BareText.cpp: one window under the
# runner's menu bar with one Cyrillic label in Tahoma) built with the same Qt
# for Windows, run alternately under one wine server, as medians and a ratio.
# Installs what is missing, builds Qt for Windows once (scripts/windows-qt.sh),
# the Release configuration into build-bench/ (for the probe) and
# build-bench/windows/, and runs on the virtual X server :94.
#
#   ZET_BENCH_BUILD   build folder (build-bench/ of the checkout)
#   ZET_BENCH_RUNS    start-ups of each program (20)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/packages.sh"
ensure_packages "${BUILD_PACKAGES[@]}" xvfb dpkg-dev ninja-build g++-mingw-w64-x86-64-posix wine64

build=${ZET_BENCH_BUILD:-$top/build-bench}
runs=${ZET_BENCH_RUNS:-20}
qt=$(bash "$top/scripts/windows-qt.sh")

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -z "${wine:-}" ] || wine_stop
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

echo "Building the probe in $build and the Windows programs in $build/windows" >&2
if ! { cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release &&
    cmake --build "$build" -j "$(nproc)" --target zet_bench_startup &&
    cmake -S "$top" -B "$build/windows" --toolchain "$top/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release "-DZET_WINDOWS_QT=$qt" &&
    cmake --build "$build/windows" -j "$(nproc)" --target zet zet_bench_bare_text; } \
    >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    exit 1
fi
probe=$build/bench/zet_bench_startup
zet=$build/windows/src/zet.exe
text=$build/windows/bench/zet_bench_bare_text.exe

# An X server with a black root and no window manager, as for the Linux
# start-up, and one wine prefix with the fonts, whose server stays up, so that
# every run pays the program's start and not wine's.
if [ -e /tmp/.X94-lock ]; then
    echo "Display :94 is in use; the Windows benchmark needs it." >&2
    exit 1
fi
Xvfb :94 -screen 0 1280x1024x24 -br -noreset -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -S /tmp/.X11-unix/X94 ] && break
    sleep 0.05
done
export DISPLAY=:94 WINEPREFIX=$work/prefix
source "$top/tests/windows/wine-prefix.sh"

echo "Measuring start-up under wine: $runs runs of each program, alternately" >&2
for i in $(seq "$runs"); do
    if [ $((i % 2)) -eq 1 ]; then order=(zet text); else order=(text zet); fi
    for name in "${order[@]}"; do
        case $name in
        zet) (cd "$work" && "$probe" "$wine" "$zet") >>"$work/startup-zet" ;;
        text) (cd "$work" && "$probe" "$wine" "$text") >>"$work/startup-text" ;;
        esac
    done
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
mb() { awk -v b="$1" 'BEGIN { printf "%.1f MB", b / 1000000 }'; }
declare -A map paint
for name in zet text; do
    map[$name]=$(cut -d' ' -f1 "$work/startup-$name" | median)
    paint[$name]=$(cut -d' ' -f2 "$work/startup-$name" | median)
done

cat <<TABLE

## Windows, under wine ($runs runs of each, alternately; medians)

| Measure | zet.exe | floor-text.exe | zet / floor-text |
|---|---:|---:|---:|
| File size (static, stripped) | $(mb "$(stat -c %s "$zet")") | $(mb "$(stat -c %s "$text")") | $(ratio "$(stat -c %s "$zet")" "$(stat -c %s "$text")") |
| Start to the window mapped | ${map[zet]} ms | ${map[text]} ms | $(ratio "${map[zet]}" "${map[text]}") |
| Start to the first painted frame | ${paint[zet]} ms | ${paint[text]} ms | $(ratio "${paint[zet]}" "${paint[text]}") |
TABLE
