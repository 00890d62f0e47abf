#!/usr/bin/env bash
# Every window of the real program at QT_SCALE_FACTOR=2: the pictures that
# scripts/screenshots.sh takes at scale 1 and at scale 2 (the window manager's
# frame stays the same size) must differ by exactly one client area in width
# and one client area, with its menu bar, in height. So every window keeps its
# layout, twice as large, and nothing is cut off. The pictures of both runs
# are kept in the folder given as the second argument, to be looked at.
set -euo pipefail
zet=$1
out=$2
top=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$out"
# Both at once, each in a virtual X server of its own.
bash "$top/scripts/screenshots.sh" --program "$zet" "$out/scale-1" >/dev/null &
one=$!
bash "$top/scripts/screenshots.sh" --scale 2 --program "$zet" "$out/scale-2" >/dev/null ||
    fail "the pictures at scale 2 could not be made"
wait "$one" || fail "the pictures at scale 1 could not be made"

size() { identify -format '%w %h' "$1"; }
# Picture, client width and height at 96 dpi, and whether it has a menu bar.
while read -r picture width height menu; do
    read -r w1 h1 <<<"$(size "$out/scale-1/$picture.png")"
    read -r w2 h2 <<<"$(size "$out/scale-2/$picture.png")"
    [ $((w2 - w1)) -eq "$width" ] || fail "$picture: ${w1}x${h1} at scale 1, ${w2}x${h2} at scale 2"
    extra=$((h2 - h1 - height))
    if [ "$menu" = menu ]; then
        [ "$extra" -ge 15 ] && [ "$extra" -le 40 ] || fail "$picture: a menu bar of $extra pixels"
    else
        [ "$extra" -eq 0 ] || fail "$picture: ${w1}x${h1} at scale 1, ${w2}x${h2} at scale 2"
    fi
    echo "$picture: ${w1}x${h1} at scale 1, ${w2}x${h2} at scale 2"
done <<'WINDOWS'
runner-start 809 385 menu
runner-question 809 385 menu
runner-results 809 385 menu
editor-count 922 402 menu
editor-variants 922 402 menu
editor-question 922 402 menu
editor-final 922 402 menu
save 282 114 -
colour 143 151 -
author 329 166 -
WINDOWS
echo "PASS: every window twice as large at scale 2"
