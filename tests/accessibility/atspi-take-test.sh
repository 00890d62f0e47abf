#!/usr/bin/env bash
# The real program under a screen reader's eyes: starts it under Xvfb with the
# accessibility bus, then take_test.py takes a test through AT-SPI alone, from
# the menu through the open dialog to the grade, and ends the program. The
# program must exit with code 0 and leave no process behind.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
zet=$1
source "$here/../app/xvfb-session.sh"

# Two questions of three answers, in Windows-1251 with CR LF.
testFile="$xvfb_work/Тест по географии.zet"
printf '2\r\n3\r\nСтолица России?\r\nМосква\r\nКиев\r\nМинск\r\n1\r\nСколько будет 2 + 2?\r\nТри\r\nПять\r\nЧетыре\r\n3\r\n' |
    iconv -f UTF-8 -t CP1251 >"$testFile"

cd "$xvfb_work"
bash "$here/atspi-session.sh" "$zet" take_test.py "$testFile"
echo "PASS: a test taken through AT-SPI"
