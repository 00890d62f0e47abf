#!/usr/bin/env bash
# The real program under the real Orca screen reader: starts it under Xvfb
# with the accessibility bus, a session bus and speech-dispatcher's dummy
# output, then speak_test.py takes a test and builds and saves one with the
# keyboard alone, checking what Orca says (its debug log holds every text it
# speaks). The program must end with exit code 0.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" = --on-session-bus ]; then
    zet=$2 work=$3
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    # speech-dispatcher, started by Orca, reads its settings from the test's
    # own home: the dummy output speaks nothing and needs no sound card.
    mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
    printf 'AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n' \
        >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
    pids=()
    cleanup() {
        local pid
        for pid in "${pids[@]}" "$launcher"; do
            kill "$pid" 2>/dev/null || true
        done
        # The dispatcher Orca started ends with the session; it is ours alone.
        [ -f "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid" ] &&
            kill "$(cat "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid")" 2>/dev/null || true
    }
    trap cleanup EXIT
    sleep 0.5
    cd "$work"
    # Orca first, as on a desktop where it starts with the session, and the
    # program once Orca listens. Orca's own messages in a locale every machine
    # has (speech-dispatcher refuses one that is not generated); the
    # program's texts are its own.
    LC_ALL=C.UTF-8 LANG=C.UTF-8 /usr/bin/python3 "$here/run_orca.py" "$work/orca.log" \
        >"$work/orca.out" 2>&1 &
    pids+=("$!")
    for _ in $(seq 300); do
        grep -q "ORCA: Starting ATSPI registry" "$work/orca.log" 2>/dev/null && break
        sleep 0.1
    done
    grep -q "ORCA: Starting ATSPI registry" "$work/orca.log" ||
        { echo "FAIL: Orca did not start" >&2; cat "$work/orca.out" >&2; exit 1; }
    sleep 1
    LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 "$zet" &
    zet_pid=$!
    pids+=("$zet_pid")
    status=0
    /usr/bin/python3 "$here/speak_test.py" "$work/orca.log" "$work" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "--- what Orca said:" >&2
        grep -a "SPEECH OUTPUT" "$work/orca.log" | cut -c1-200 >&2 || true
        exit "$status"
    fi
    for _ in $(seq 50); do
        kill -0 "$zet_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$zet_pid" 2>/dev/null && { echo "FAIL: the program did not end" >&2; exit 1; }
    wait "$zet_pid" || { echo "FAIL: the program's exit code is $?" >&2; exit 1; }
    exit 0
fi

zet=$1
source "$here/../app/xvfb-session.sh"
unset DBUS_SESSION_BUS_ADDRESS
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# Two questions of three answers, in Windows-1251 with CR LF; the first one
# takes three lines of the question box.
printf '2\r\n3\r\nСтолица России? В каком городе, который стоит на берегу реки Москвы и был основан в двенадцатом веке князем Юрием Долгоруким, находится Кремль и заседает правительство страны?\r\nМосква\r\nКиев\r\nМинск\r\n1\r\nСколько будет 2 + 2?\r\nТри\r\nПять\r\nЧетыре\r\n3\r\n' |
    iconv -f UTF-8 -t CP1251 >"$xvfb_work/geo.zet"
# A header whose answer count has no screen.
printf '2\r\n5\r\n' >"$xvfb_work/five.zet"

dbus-run-session -- bash "$here/orca-test.sh" --on-session-bus "$zet" "$xvfb_work"
echo "PASS: a test taken and one built under Orca"
