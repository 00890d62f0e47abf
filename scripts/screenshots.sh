#!/usr/bin/env bash
# Makes the README's pictures with the real program: starts it in a virtual X
# server with a window manager, takes a test, builds and saves one, opens the
# colour chooser, the author window and the font dialog, driving it with
# xdotool like a user, and saves each window, cropped to its frame, as a PNG.
#
#   scripts/screenshots.sh [--scale N] [--program PATH] [OUTPUT_FOLDER]
#
# By default the pictures go to docs/screenshots/ and the program is
# build/src/zet. --scale runs it with QT_SCALE_FACTOR=N on a screen large
# enough for it, to look at the windows as a high-density screen shows them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
scale=1
zet=$top/build/src/zet
out=$top/docs/screenshots
while [ $# -gt 0 ]; do
    case $1 in
    --scale) scale=$2; shift 2 ;;
    --program) zet=$2; shift 2 ;;
    *) out=$1; shift ;;
    esac
done
[ -x "$zet" ] || { echo "no program at $zet: build it first (scripts/run.sh)" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d)
cleanup() {
    [ -n "${zet_pid:-}" ] && kill "$zet_pid" 2>/dev/null || true
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A screen of 1280 x 1024 pixels for every unit of scale.
Xvfb -displayfd 3 -screen 0 $((1280 * scale))x$((1024 * scale))x24 -nolisten tcp \
    3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
export DISPLAY=":$(cat "$work/display")"
export QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled: LC_ALL=C.UTF-8
unset XDG_CURRENT_DESKTOP WAYLAND_DISPLAY
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
[ "$scale" = 1 ] || export QT_SCALE_FACTOR=$scale
setxkbmap us
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
sleep 0.5

# A test of two questions to take: Windows-1251, CR LF.
mkdir "$work/tests"
printf '2\r\n3\r\nСтолица России?\r\nМосква\r\nСанкт-Петербург\r\nНовосибирск\r\n1\r\nСколько будет 2 + 2?\r\nТри\r\nЧетыре\r\nПять\r\n2\r\n' |
    iconv -f UTF-8 -t CP1251 >"$work/tests/example.zet"

# The grade is shown with the decimal separator of a Russian locale.
cd "$work/tests"
LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 "$zet" &
zet_pid=$!

fail() { echo "screenshots: $*" >&2; exit 1; }
settle() { sleep "${1:-0.6}"; }

# The visible window captioned exactly $1, once it is mapped.
window_named() {
    local id
    for _ in $(seq 100); do
        for id in $(xdotool search --onlyvisible --pid "$zet_pid" 2>/dev/null); do
            [ "$(xdotool getwindowname "$id")" = "$1" ] && { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    fail "no window '$1'"
}

# A visible window of the program other than those given, once it is mapped.
new_window() {
    local id
    for _ in $(seq 100); do
        for id in $(xdotool search --onlyvisible --pid "$zet_pid" 2>/dev/null); do
            [[ " $* " == *" $id "* ]] || { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    fail "no new window"
}

# The height of the menu bar above a window's client area of $2 pixels.
menu_height() {
    echo $(($(xwininfo -id "$1" | awk '/Height:/ {print $2}') - $2 * scale))
}

# Clicks the point x,y of a window's client area, in 96-dpi pixels; $4 is the
# height of its menu bar.
click() {
    xdotool mousemove --window "$1" $(($2 * scale)) $(($3 * scale + ${4:-0})) click 1
    settle 0.3
}

# Chooses item $3 (from 0) of top menu $2 of window $1 with the keyboard: Alt
# opens the menu bar, the arrow keys walk it.
menu() {
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    settle 0.3
    xdotool key alt
    for _ in $(seq "$2"); do xdotool key Right; done
    xdotool key Down
    for _ in $(seq "$3"); do xdotool key Down; done
    xdotool key Return
    settle
}

# Types text into the window with the focus. Russian text is typed with the
# Russian keyboard layout: xdotool would otherwise remap a key for every
# letter, and the program, reloading the keyboard map each time, loses some.
type_text() {
    if LC_ALL=C grep -q '[^ -~]' <<<"$1"; then
        setxkbmap ru
        settle 0.3
        xdotool type --delay 20 "$1"
        settle 0.3
        setxkbmap us
    else
        xdotool type --delay 20 "$1"
    fi
    settle 0.3
}

# Saves window $1 with its frame as $2.png.
shoot() {
    settle
    local frame=$1 parent
    # The window manager's frame is the window's ancestor just below the root.
    while parent=$(xwininfo -id "$frame" -children | awk '/Parent window id:/ {print $4}') &&
        [ "$parent" != "$(xwininfo -root | awk '/Window id:/ {print $4}')" ]; do
        frame=$parent
    done
    import -window "$frame" -strip -define png:compression-level=9 "PNG24:$out/$2.png"
    echo "$out/$2.png"
}

runner=$(window_named "Тестер by ZET")
runnerMenu=$(menu_height "$runner" 385)
settle 1
shoot "$runner" runner-start

# Taking the test: "Файл" → "Открыть тест", the file's name typed into the
# dialog, the first answer ticked, the second question answered wrongly.
menu "$runner" 0 0
new_window "$runner" >/dev/null
settle
type_text "$work/tests/example.zet"
xdotool key Return
settle
click "$runner" 40 216 "$runnerMenu"
shoot "$runner" runner-question
click "$runner" 53 364 "$runnerMenu"
click "$runner" 40 264 "$runnerMenu"
click "$runner" 53 364 "$runnerMenu"
shoot "$runner" runner-results
click "$runner" 229 364 "$runnerMenu"

# Building a test: "Файл" → "Создать тест", then each screen of the editor.
menu "$runner" 0 1
editor=$(window_named "Cоздать тест")
editorMenu=$(menu_height "$editor" 402)
click "$editor" 364 26 "$editorMenu"
type_text 2
shoot "$editor" editor-count
click "$editor" 420 28 "$editorMenu"
click "$editor" 360 26 "$editorMenu"
type_text 3
shoot "$editor" editor-variants
click "$editor" 420 28 "$editorMenu"
question() {
    click "$editor" 400 146 "$editorMenu"
    type_text "$1"
    click "$editor" 300 226 "$editorMenu"
    type_text "$2"
    click "$editor" 300 258 "$editorMenu"
    type_text "$3"
    click "$editor" 300 290 "$editorMenu"
    type_text "$4"
    click "$editor" 776 $((224 + 32 * $5)) "$editorMenu"
}
question "Сколько планет в Солнечной системе?" "Семь" "Восемь" "Девять" 1
shoot "$editor" editor-question
click "$editor" 837 364 "$editorMenu"
question "Самая длинная река России?" "Лена" "Обь" "Енисей" 0
click "$editor" 837 364 "$editorMenu"
shoot "$editor" editor-final
click "$editor" 837 364 "$editorMenu"

save=$(window_named "Сохранение")
click "$save" 130 58
type_text "Астрономия"
shoot "$save" save
click "$save" 133 92
[ -f "$work/tests/Астрономия.zet" ] || fail "the test was not saved"

# "Настройки" → "Цвет" and "О программе" → "Автор".
menu "$runner" 1 1
chooser=$(new_window "$runner")
click "$chooser" 32 40
shoot "$chooser" colour
click "$chooser" 72 124
menu "$runner" 2 0
author=$(window_named "Автор")
shoot "$author" author
click "$author" 157 124

# "Настройки" → "Шрифт": the font dialog, cancelled.
menu "$runner" 1 0
font=$(new_window "$runner")
shoot "$font" font
xdotool key Escape
settle

menu "$runner" 0 2
for _ in $(seq 50); do
    kill -0 "$zet_pid" 2>/dev/null || break
    sleep 0.1
done
wait "$zet_pid" || fail "the program ended with code $?"
zet_pid=
