#!/usr/bin/env bash
# The real program and another program of the user's session on the same
# accessibility bus: starts it under Xvfb with the bus, then bus_client.py
# calls its accessible interfaces with arguments no screen reader means, and
# ends the program. The program must answer each call at once, exit with code
# 0 and leave no process behind.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
zet=$1
source "$here/../app/xvfb-session.sh"

# One question that ends in a letter, in Windows-1251 with CR LF.
testFile="$xvfb_work/capital.zet"
printf '1\r\n2\r\nСтолица России\r\nМосква\r\nКиев\r\n1\r\n' |
    iconv -f UTF-8 -t CP1251 >"$testFile"

cd "$xvfb_work"
bash "$here/atspi-session.sh" "$zet" bus_client.py "$testFile"
echo "PASS: every call from the bus answered at once"
