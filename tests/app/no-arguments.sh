#!/usr/bin/env bash
# The program reads no command line: started with the toolkit's own options
# (another platform, another display, another caption, a mirrored layout,
# another style) or with any other arguments, it shows the same one window
# as without them, captioned "Тестер by ZET", with the same menu bar pixel
# for pixel, and ends with exit code 0 when that window is closed.
set -euo pipefail
zet=$1
source "$(dirname "$0")/xvfb-session.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The runner's menu bar as the screen shows it: the top of its client area,
# above the animated picture.
menu_bar() {
    import -window "$1" -crop 809x16+0+0 +repage "$2"
}

cd "$xvfb_work"
cases=(
    ""
    "-platform offscreen"
    "-display :999"
    "-qwindowtitle Другой -reverse -style windows"
    "quiz.zet --help -v"
)
for arguments in "${cases[@]}"; do
    # Word splitting is the point here: each case is a command line.
    # shellcheck disable=SC2086
    "$zet" $arguments &
    zet_pid=$!
    windows=$(xvfb_windows_of "$zet_pid") || fail "zet $arguments showed no window"
    [ "$(echo "$windows" | wc -l)" -eq 1 ] || fail "zet $arguments: expected one window, got: $windows"
    caption=$(xprop -id "$windows" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
    [ "$caption" = "Тестер by ZET" ] || fail "zet $arguments: the caption is '$caption'"
    if [ -z "$arguments" ]; then
        menu_bar "$windows" "$xvfb_work/menu-bar.png"
    else
        menu_bar "$windows" "$xvfb_work/menu-bar-now.png"
        differing=$(compare -metric AE "$xvfb_work/menu-bar.png" "$xvfb_work/menu-bar-now.png" null: 2>&1 || true)
        [ "$differing" = 0 ] || fail "zet $arguments: the menu bar differs from its look without arguments in $differing pixels"
    fi
    xvfb_close_expecting_exit_0 "$zet_pid" "$windows"
done
echo "PASS: with ${#cases[@]} command lines, the same window and exit code 0"
