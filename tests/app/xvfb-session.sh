# Starts a virtual X server on a free display with the openbox window manager,
# for tests that run the real program; sourced. Sets DISPLAY and the
# environment the program needs there, and stops both when the test exits.
xvfb_work=$(mktemp -d)
xvfb_cleanup() {
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$xvfb_work"
}
trap xvfb_cleanup EXIT

# A screen of 1280 x 1024 pixels, or of ZET_TEST_SCREEN (WIDTHxHEIGHTxDEPTH).
Xvfb -displayfd 3 -screen 0 "${ZET_TEST_SCREEN:-1280x1024x24}" -nolisten tcp \
    3>"$xvfb_work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$xvfb_work/display" ] && break
    sleep 0.05
done
export DISPLAY=":$(cat "$xvfb_work/display")"
export QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled:
unset XDG_CURRENT_DESKTOP WAYLAND_DISPLAY
mkdir -m 0700 "$xvfb_work/runtime"
export XDG_RUNTIME_DIR="$xvfb_work/runtime"
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
sleep 0.5

# Waits until the process shows a window and prints the ids of its mapped
# windows.
xvfb_windows_of() {
    local pid=$1
    for _ in $(seq 100); do
        if xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
            sleep 0.3
            xdotool search --onlyvisible --pid "$pid"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Presses the keys one after another, with the pause a user's hand leaves.
xvfb_keys() {
    local key
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.3
    done
}

# Waits until the process shows a window other than `window` and prints its
# id; fails after five seconds.
xvfb_other_window_of() {
    local pid=$1 window=$2 other
    for _ in $(seq 50); do
        other=$(xdotool search --onlyvisible --pid "$pid" | grep -v "^$window\$" || true)
        [ -n "$other" ] && { echo "$other"; return 0; }
        sleep 0.1
    done
    return 1
}

# Closes the window through the window manager, as its close box does, and
# waits for the process to end; fails unless it ends with exit code 0.
xvfb_close_expecting_exit_0() {
    local pid=$1 window=$2 status=0
    wmctrl -i -c "$window"
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: the program still runs after its window was closed" >&2
        exit 1
    fi
    wait "$pid" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAIL: exit code $status" >&2
        exit 1
    fi
}
