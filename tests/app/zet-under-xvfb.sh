#!/usr/bin/env bash
# Starts the real program under Xvfb with a window manager: exactly one window
# must be mapped, captioned "Тестер by ZET", 809 pixels wide with a client area
# 385 high under its menu bar. Closing it through the window manager must end
# the program with exit code 0 and leave no process behind. The colour chooser,
# opened from the keyboard, stays off the taskbar, so the program keeps one
# entry there.
set -euo pipefail
zet=$1
source "$(dirname "$0")/xvfb-session.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }

cd "$xvfb_work"
"$zet" &
zet_pid=$!

windows=$(xvfb_windows_of "$zet_pid") || fail "no window appeared"
[ "$(echo "$windows" | wc -l)" -eq 1 ] || fail "expected one window, got: $windows"
window=$windows

caption=$(xprop -id "$window" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
[ "$caption" = "Тестер by ZET" ] || fail "caption is '$caption'"

width=$(xwininfo -id "$window" | awk '/Width:/ {print $2}')
height=$(xwininfo -id "$window" | awk '/Height:/ {print $2}')
[ "$width" -eq 809 ] || fail "width is $width"
menu=$((height - 385))
[ "$menu" -ge 15 ] && [ "$menu" -le 40 ] || fail "height $height leaves $menu pixels for the menu bar"

[ -z "$(xprop -id "$window" _NET_WM_STATE | grep SKIP_TASKBAR)" ] || fail "the runner is kept off the taskbar"
xvfb_keys alt Right Down Down Return
chooser=$(xvfb_other_window_of "$zet_pid" "$window") || fail "Настройки → Цвет showed no window"
xprop -id "$chooser" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
    fail "the colour chooser has a taskbar entry of its own"

xvfb_close_expecting_exit_0 "$zet_pid" "$window"
[ -z "$(ls -A "$xvfb_work" | grep -v -e display -e runtime)" ] || fail "the program wrote files: $(ls -A "$xvfb_work")"
echo "PASS: one window '$caption' ${width}x${height}, the chooser off the taskbar, closed with exit code 0"
