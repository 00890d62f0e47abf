#!/usr/bin/env bash
# Runs the real program and one client of the accessibility bus together:
# under Xvfb (the caller has sourced tests/app/xvfb-session.sh) and a session
# bus of their own, starts the bus, the program and then the client, a Python
# script of this folder given the test file. The program must then end by
# itself with exit code 0 within five seconds and leave no process behind.
# Exits with the client's code where it fails, else 0 or 1.
#   atspi-session.sh ZET CLIENT.py TEST_FILE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" = --on-session-bus ]; then
    zet=$2 client=$3 testFile=$4
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    trap 'kill $launcher 2>/dev/null || true' EXIT
    sleep 0.5
    LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 "$zet" &
    zet_pid=$!
    status=0
    /usr/bin/python3 "$here/$client" "$testFile" || status=$?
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

unset DBUS_SESSION_BUS_ADDRESS
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
dbus-run-session -- bash "$here/atspi-session.sh" --on-session-bus "$@"
