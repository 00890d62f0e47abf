#!/usr/bin/env bash
# Makes the README's pictures with the real program: starts it in a virtual X
# server with a window manager, takes a test, builds and saves one, opens the
# colour chooser, the author window and the font dialog, driving it with
# xdotool like a user, and saves each window, cropped to its frame, as a PNG.
# Every control is clicked where the accessibility tree (AT-SPI) says the
# control of that name is, and every menu command is chosen with the keys, so a
# control that moves is still found and a missing one stops the run.
#
#   scripts/screenshots.sh [--scale N] [--program PATH] [OUTPUT_FOLDER]
#
# By default the pictures go to docs/screenshots/ and the program is
# build/src/zet. --scale runs it with QT_SCALE_FACTOR=N on a screen large
# enough for it, to look at the windows as a high-density screen shows them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# The controls are found on an accessibility bus of the run's own, in a
# session bus of its own.
if [ -z "${ZET_SCREENSHOTS_BUS:-}" ]; then
    ZET_SCREENSHOTS_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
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
    [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null || true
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
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset XDG_CURRENT_DESKTOP WAYLAND_DISPLAY
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
[ "$scale" = 1 ] || export QT_SCALE_FACTOR=$scale
setxkbmap us
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus_pid=$!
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

# Clicks the middle of the program's control on screen named $1 (its caption,
# or the name screen readers know it by), of AT-SPI role $2. The accessibility
# tree gives places in 96-dpi pixels, the X server counts them scaled.
click() {
    local x y
    read -r x y <<<"$(/usr/bin/python3 "$top/scripts/control-at.py" "$1" "$2")" ||
        fail "no control '$1'"
    [ -n "$y" ] || fail "no control '$1'"
    xdotool mousemove $((x * scale)) $((y * scale)) click 1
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
settle 1
shoot "$runner" runner-start

# Taking the test: "Файл" → "Открыть тест", the file's name typed into the
# dialog, the first question before and after its answer is ticked ("----->"
# waits for a tick), the second question answered wrongly. The radio buttons
# carry the names of their answers.
menu "$runner" 0 0
dialog=$(new_window "$runner")
shoot "$dialog" open-dialog
type_text "$work/tests/example.zet"
xdotool key Return
settle
shoot "$runner" runner-waiting
click "Москва" "radio button"
shoot "$runner" runner-question
click "Далее" "push button"
click "Пять" "radio button"
click "Далее" "push button"
shoot "$runner" runner-results
click "Закончить" "push button"

# Building a test: "Файл" → "Создать тест", then each screen of the editor.
menu "$runner" 0 1
# The fields are named after the label that asks for them.
editor=$(window_named "Cоздать тест")
click "Выберите количество вопросов" text
type_text 2
shoot "$editor" editor-count
click OK "push button"
click "Выберите количетство ответов:" "combo box"
type_text 3
shoot "$editor" editor-variants
click OK "push button"
# A question: its text, three answers, and the letter and text of the correct
# one (its button is named with both).
question() {
    click "Вопрос $6" text
    type_text "$1"
    click "Ответ A" text
    type_text "$2"
    click "Ответ B" text
    type_text "$3"
    click "Ответ C" text
    type_text "$4"
    click "Правильный ответ $5: $7" "radio button"
}
question "Сколько планет в Солнечной системе?" "Семь" "Восемь" "Девять" B 1 "Восемь"
shoot "$editor" editor-question
click "Далее" "push button"
question "Самая длинная река России?" "Лена" "Обь" "Енисей" A 2 "Лена"
click "Далее" "push button"
shoot "$editor" editor-final
click OK "push button"

save=$(window_named "Сохранение")
click "Введите имя файла:" text
type_text "Астрономия"
shoot "$save" save
# Spoken, and so named, with the Cyrillic "С" its caption shows as a Latin "C".
click "Сохранить" "push button"
[ -f "$work/tests/Астрономия.zet" ] || fail "the test was not saved"

# "Настройки" → "Цвет" and "О программе" → "Автор".
menu "$runner" 1 1
chooser=$(new_window "$runner")
click "Синий" "radio button"
shoot "$chooser" colour
click "Применить" "push button"
menu "$runner" 2 0
author=$(window_named "Автор")
shoot "$author" author
click "ОК" "push button"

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
