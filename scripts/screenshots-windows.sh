#!/usr/bin/env bash
# Makes the README's pictures of the Windows program: zet.exe under wine, in a
# virtual X server with a window manager, with the fonts a Windows system has
# (tests/windows/wine-session.sh), driven with the same steps as its tests
# (tests/windows/program-steps.sh). Each window is saved, cropped to its frame,
# as docs/screenshots/windows-*.png.
#
#   scripts/screenshots-windows.sh [--program ZET.EXE] [OUTPUT_FOLDER]
#
# The program defaults to build/windows-program/src/zet.exe, which
# scripts/test.sh builds.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
zet=$top/build/windows-program/src/zet.exe
out=$top/docs/screenshots
while [ $# -gt 0 ]; do
    case $1 in
    --program) zet=$2; shift 2 ;;
    *) out=$1; shift ;;
    esac
done
[ -f "$zet" ] || { echo "no program at $zet: build it first (scripts/test.sh)" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
zet=$(realpath "$zet")

export LC_CTYPE=C.UTF-8
source "$top/tests/windows/wine-session.sh"
source "$top/tests/windows/program-steps.sh"
open_dialog_caption=Open

# Saves window $1 with its frame as $2.png.
shoot() {
    sleep 0.5
    local frame=$1 parent root
    root=$(xwininfo -root | awk '/Window id:/ {print $4}')
    while parent=$(xwininfo -id "$frame" -children | awk '/Parent window id:/ {print $4}') &&
        [ "$parent" != "$root" ]; do
        frame=$parent
    done
    import -window "$frame" -strip -define png:compression-level=9 "PNG24:$out/$2.png"
    echo "$out/$2.png"
}

files=$xvfb_work/files
mkdir -p "$files"
printf '2\r\n3\r\nСтолица России?\r\nМосква\r\nКиев\r\nМинск\r\n1\r\nДва плюс два?\r\nТри\r\nЧетыре\r\nПять\r\n2\r\n' |
    iconv -f UTF-8 -t CP1251 >"$files/quiz.zet"
printf 'два\r\n2\r\n' | iconv -f UTF-8 -t CP1251 >"$files/bad.zet"
cd "$files"
"$wine" "$zet" >/dev/null 2>&1 &
runner=$(steps_window "Тестер by ZET")
sleep 1
shoot "$runner" windows-runner-start

xdotool key alt Down Return
dialog=$(steps_window "$open_dialog_caption")
shoot "$dialog" windows-open-dialog
xdotool type --delay 30 quiz.zet
xdotool key Return
steps_window_gone "$open_dialog_caption"
steps_click "$runner" 385 40 216
shoot "$runner" windows-runner-question
steps_click "$runner" 385 53 364
steps_answer "$runner" 2
shoot "$runner" windows-runner-results
steps_finish "$runner"

steps_open_test bad.zet
box=$(steps_window Zet)
shoot "$box" windows-error
xdotool key Return
steps_window_gone Zet

xdotool key alt Down Down Return
editor=$(steps_window "Cоздать тест")
steps_click "$editor" 402 360 26
xdotool type 1
steps_click "$editor" 402 420 28
steps_click "$editor" 402 365 26
xdotool type 2
sleep 0.3
steps_click "$editor" 402 420 28
steps_click "$editor" 402 400 146
steps_paste "Столица России?"
steps_click "$editor" 402 400 226
steps_paste "Москва"
steps_click "$editor" 402 400 258
steps_paste "Киев"
steps_click "$editor" 402 776 224
shoot "$editor" windows-editor-question
steps_click "$editor" 402 837 364
steps_click "$editor" 402 837 364
save=$(steps_window "Сохранение")
steps_click "$save" 114 132 58
steps_paste "столица"
shoot "$save" windows-save
