#!/usr/bin/env bash
# Starts the real program wherever it cannot show its windows: no DISPLAY, an
# empty one, one where no X server answers, a screen the server lacks, a
# Wayland display without a compositor, a platform that does not exist or
# cannot start here, an X server that takes the connection and never answers.
# Each time it must say so in the one line below, on standard error, and end
# with exit code 1, not with the toolkit's abort or a crash. The platforms
# that can start (offscreen, minimal, a live X server) are used as before.
set -uo pipefail
zet=$1
expected="zet: no display to show its windows on. To run it without one, start it in a virtual X server: xvfb-run -a zet"
source "$(dirname "$0")/xvfb-session.sh"
live=$DISPLAY

# Display numbers that no server here takes: one with nothing behind it, and
# one whose socket takes connections and never answers.
free_display() {
    local number=$1
    while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
        number=$((number + 1))
    done
    echo "$number"
}
absent=$(free_display 900)
silent=$(free_display $((absent + 1)))
/usr/bin/python3 - "/tmp/.X11-unix/X$silent" "$xvfb_work/silent-ready" <<'EOF' &
import socket, sys
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(sys.argv[1])
server.listen(8)
open(sys.argv[2], "w").close()
held = []
while True:
    held.append(server.accept()[0])
EOF
silent_pid=$!
trap 'kill "$silent_pid" 2>/dev/null; rm -f "/tmp/.X11-unix/X$silent"; xvfb_cleanup' EXIT
for _ in $(seq 100); do
    [ -e "$xvfb_work/silent-ready" ] && break
    sleep 0.05
done
mkdir -m 0700 "$xvfb_work/no-compositor"

# What each run must do, then its environment, "|" between the settings; the
# run starts without DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM.
cases=(
    "refused|"
    "refused|DISPLAY="
    "refused|DISPLAY=:$absent"
    "refused|DISPLAY=$live.5"
    "refused|WAYLAND_DISPLAY=wayland-0|XDG_RUNTIME_DIR=$xvfb_work/no-compositor"
    "refused|QT_QPA_PLATFORM=foo|DISPLAY=$live"
    "refused|QT_QPA_PLATFORM=xcb|DISPLAY=:$absent"
    "refused|QT_QPA_PLATFORM=wayland;xcb|XDG_RUNTIME_DIR=$xvfb_work/no-compositor"
    "refused|QT_QPA_PLATFORM= |DISPLAY=$live"
    "refused|QT_QPA_PLATFORM=eglfs"
    "refused|QT_QPA_PLATFORM=linuxfb"
    "refused|DISPLAY=:$silent"
    "refused|QT_QPA_PLATFORM=xcb|DISPLAY=:$silent"
    "starts|QT_QPA_PLATFORM=offscreen"
    "starts|QT_QPA_PLATFORM=minimal"
    "shows|DISPLAY=$live"
    "shows|QT_QPA_PLATFORM=xcb|DISPLAY=$live"
)

cd "$xvfb_work"
failed=0
fail() {
    echo "FAIL with ${settings[*]:-nothing set}: $*" >&2
    cat err >&2
    failed=1
}
for row in "${cases[@]}"; do
    IFS='|' read -r -a settings <<<"$row"
    outcome=${settings[0]}
    settings=("${settings[@]:1}")
    case "${settings[*]}" in
    *eglfs*)
        if [ -e /dev/dri ]; then
            echo "Left out, as this machine has a graphics device eglfs may start on: ${settings[*]}"
            continue
        fi
        ;;
    *linuxfb*)
        if [ -e /dev/fb0 ]; then
            echo "Left out, as this machine has a frame buffer linuxfb may start on: ${settings[*]}"
            continue
        fi
        ;;
    esac
    run=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "${settings[@]}"
        "$zet")
    if [ "$outcome" = refused ]; then
        timeout 30 "${run[@]}" >out 2>err
        code=$?
        if [ "$code" -ne 1 ] || [ "$(cat err)" != "$expected" ] || [ -s out ]; then
            fail "exit code $code, standard error:"
        fi
        continue
    fi
    # A platform that starts: the program shows its window on a live X
    # server, and stays up on the others, until it is ended.
    "${run[@]}" >out 2>err &
    pid=$!
    if [ "$outcome" = shows ]; then
        xvfb_windows_of "$pid" >/dev/null || fail "no window appeared"
    else
        for _ in $(seq 30); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        fail "the program ended by itself with exit code $?"
        continue
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null
    grep -qF "$expected" err && fail "the program said it had no display"
done
exit $failed
