#!/usr/bin/env bash
# The open dialog remembers nothing between runs. The real program under Xvfb
# is started twice from the same folder, with a home of its own. The first run
# opens a test in another folder through "Файл" → "Открыть тест" (which makes
# that folder the current one); the second run types a bare name into its
# dialog, and the test that opens must be the one in the start folder, so the
# dialog started there. Neither run may write anything into the config folder
# or the home, and both must end with exit code 0 when closed.
set -euo pipefail
zet=$1
source "$(dirname "$0")/xvfb-session.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

start="$xvfb_work/start" elsewhere="$xvfb_work/elsewhere"
home="$xvfb_work/home" config="$xvfb_work/home/.config"
mkdir -p "$start" "$elsewhere" "$home"
# The same name in both folders: which of them the dialog was in shows in the
# folder the program is in after opening it.
for folder in "$start" "$elsewhere"; do
    printf '1\r\n2\r\nВопрос?\r\nДа\r\nНет\r\n1\r\n' | iconv -f UTF-8 -t CP1251 >"$folder/test.zet"
done

# Opens "Файл" → "Открыть тест" from the keyboard, types the name into the
# dialog's file name field and presses Enter; waits until the dialog is gone.
open_through_dialog() {
    local pid=$1 window=$2 name=$3
    xvfb_keys alt Down Return
    xvfb_other_window_of "$pid" "$window" >/dev/null || fail "Файл → Открыть тест showed no dialog"
    sleep 0.5
    xdotool type --delay 20 "$name"
    xdotool key Return
    for _ in $(seq 50); do
        xdotool search --onlyvisible --pid "$pid" | grep -qv "^$window\$" || return 0
        sleep 0.1
    done
    fail "the open dialog did not close after Enter"
}

# One run from the start folder: opens the given name and prints the folder
# the program is in afterwards.
run_opening() {
    local name=$1 pid window folder
    cd "$start"
    HOME="$home" XDG_CONFIG_HOME="$config" "$zet" >&2 &
    pid=$!
    window=$(xvfb_windows_of "$pid") || fail "no window appeared"
    open_through_dialog "$pid" "$window" "$name"
    folder=$(readlink "/proc/$pid/cwd")
    xvfb_close_expecting_exit_0 "$pid" "$window"
    echo "$folder"
}

first=$(run_opening "$elsewhere/test.zet")
[ "$first" = "$elsewhere" ] || fail "after opening $elsewhere/test.zet the program is in $first"
second=$(run_opening test.zet)
[ "$second" = "$start" ] || fail "the second run's dialog started in $second, not in $start"

[ ! -e "$config" ] || [ -z "$(find "$config" -mindepth 1)" ] ||
    fail "the program wrote into its config folder: $(find "$config" -mindepth 1)"
[ -z "$(find "$home" -mindepth 1)" ] || fail "the program wrote into its home: $(find "$home" -mindepth 1)"
echo "PASS: the second run's dialog started in the start folder; nothing written into the home"
