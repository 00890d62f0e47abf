#!/usr/bin/env bash
# The real program and another program of the user's session on the same
# accessibility bus: starts it under Xvfb with the bus, then bus_client.py
# calls its accessible interfaces with arguments no screen reader means, and
# ends the program. The program must answer each call at once, exit with code
# 0 and leave no process behind.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" = --on-session-bus ]; then
    zet=$2 testFile=$3
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    trap 'kill $launcher 2>/dev/null || true' EXIT
    sleep 0.5
    LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 "$zet" &
    zet_pid=$!
    status=0
    /usr/bin/python3 "$here/bus_client.py" "$testFile" || status=$?
    if [ "$status" -ne 0 ]; then
        kill "$zet_pid" 2>/dev/null || true
        exit "$status"
    fi
    for _ in $(seq 50); do
        kill -0 "$zet_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$zet_pid" 2>/dev/null && { echo "FAIL: the program did not end" >&2; kill "$zet_pid"; exit 1; }
    wait "$zet_pid" || { echo "FAIL: the program's exit code is $?" >&2; exit 1; }
    exit 0
fi

zet=$1
source "$here/../app/xvfb-session.sh"
unset DBUS_SESSION_BUS_ADDRESS
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# One question that ends in a letter, in Windows-1251 with CR LF.
testFile="$xvfb_work/capital.zet"
printf '1\r\n2\r\nСтолица России\r\nМосква\r\nКиев\r\n1\r\n' |
    iconv -f UTF-8 -t CP1251 >"$testFile"

cd "$xvfb_work"
dbus-run-session -- bash "$here/atspi-bus-client-test.sh" --on-session-bus "$zet" "$testFile"
echo "PASS: every call from the bus answered at once"
