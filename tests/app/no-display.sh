#!/usr/bin/env bash
# Starts the real program wherever it cannot show its windows: no DISPLAY, an
# empty one, one where no X server answers, a screen the server lacks, a
# Wayland display without a compositor, a platform that does not exist or
# cannot start here, an X server that takes the connection and never answers
# or completes the set-up and then answers nothing, reached through DISPLAY,
# a Wayland session that falls back to X11 or any spelling of the platform
# list, and an X server that refuses the connection. Each time it must say so in one line on standard error (with
# the server's reason where a server refused), and end with exit code 1 within
# the few seconds it may wait for a server, not with the toolkit's abort, a
# crash or a hang. The platforms that can start (offscreen, minimal, a live X
# server, offscreen after an xcb that cannot start) are used as before. The
# toolkit's own options ("-display", "-platform") change nothing: the program
# reads no command line.
set -uo pipefail
zet=$1
line_start="zet: no display to show its windows on"
line_end=". To run it without one, start it in a virtual X server: xvfb-run -a zet"
source "$(dirname "$0")/xvfb-session.sh"
live=$DISPLAY

# The program runs as an ordinary user: "nobody" when root runs this, with a
# folder of its own for its home, runtime folder and the authority files.
run_as=()
user_dir=$(mktemp -d)
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chown 65534:65534 "$user_dir"
fi
as_user() { "${run_as[@]}" "$@"; }
as_user mkdir -m 0700 "$user_dir/runtime" "$user_dir/no-compositor"

# Display numbers that no server here takes: one with nothing behind it, one
# whose socket takes connections and never answers, one whose server
# completes the connection set-up and then answers no request.
free_display() {
    local number=$1
    while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
        number=$((number + 1))
    done
    echo "$number"
}
absent=$(free_display 900)
silent=$(free_display $((absent + 1)))
mute=$(free_display $((silent + 1)))
fake_pids=()
for fake in silent:$silent mute:$mute; do
    /usr/bin/python3 "$(dirname "$0")/fake-x-server.py" "${fake%%:*}" \
        "/tmp/.X11-unix/X${fake#*:}" "$xvfb_work/${fake%%:*}-ready" &
    fake_pids+=($!)
done

# An X server that lets in only those who hold its cookie.
as_user touch "$user_dir/right" "$user_dir/wrong"
guarded_number=$(free_display $((mute + 1)))
for cookie in right wrong; do
    as_user xauth -q -f "$user_dir/$cookie" add ":$guarded_number" . "$(mcookie)" ||
        { echo "FAIL: no cookie could be made with xauth (is it installed?)" >&2; exit 1; }
done
cp "$user_dir/right" "$xvfb_work/server-cookie"
Xvfb ":$guarded_number" -auth "$xvfb_work/server-cookie" -nolisten tcp 2>/dev/null &
guarded_pid=$!
guarded=":$guarded_number"

trap 'kill "${fake_pids[@]}" "$guarded_pid" 2>/dev/null
      rm -f "/tmp/.X11-unix/X$silent" "/tmp/.X11-unix/X$mute"; rm -rf "$user_dir"; xvfb_cleanup' EXIT
for _ in $(seq 100); do
    [ -e "$xvfb_work/silent-ready" ] && [ -e "$xvfb_work/mute-ready" ] &&
        [ -e "/tmp/.X11-unix/X$guarded_number" ] && break
    sleep 0.05
done

# What each run must do, then its environment, "|" between the settings, then
# from the first setting that starts with "-" on, the program's arguments
# ('""' an empty one). The run starts without DISPLAY, WAYLAND_DISPLAY,
# QT_QPA_PLATFORM and XDG_SESSION_TYPE. "refused:REASON" is a refusal that
# names the X server's reason for refusing.
wayland="WAYLAND_DISPLAY=wayland-0|XDG_RUNTIME_DIR=$user_dir/no-compositor"
cases=(
    "refused|"
    "refused|DISPLAY="
    "refused|DISPLAY=:$absent"
    "refused|DISPLAY=$live.5"
    "refused|$wayland"
    "refused|QT_QPA_PLATFORM=foo|DISPLAY=$live"
    "refused|QT_QPA_PLATFORM=xcb|DISPLAY=:$absent"
    "refused|QT_QPA_PLATFORM=wayland;xcb|XDG_RUNTIME_DIR=$user_dir/no-compositor"
    "refused|QT_QPA_PLATFORM= |DISPLAY=$live"
    "refused|QT_QPA_PLATFORM=eglfs"
    "refused|QT_QPA_PLATFORM=linuxfb"
    "shows|DISPLAY=$live|-display|:$absent"
    # X servers that never answer, however the toolkit comes to them.
    "refused|DISPLAY=:$silent"
    "refused|DISPLAY=:$mute"
    "refused|QT_QPA_PLATFORM=xcb|DISPLAY=:$silent"
    "refused|$wayland|DISPLAY=:$silent"
    "refused|XDG_SESSION_TYPE=wayland|DISPLAY=:$mute"
    "refused|QT_QPA_PLATFORM=xcb:nograb|DISPLAY=:$silent"
    "refused|QT_QPA_PLATFORM=XCB|DISPLAY=:$mute"
    "refused|QT_QPA_PLATFORM=;xcb|DISPLAY=:$silent"
    "refused|QT_QPA_PLATFORM=xcb;offscreen|DISPLAY=:$mute"
    "refused|QT_QPA_PLATFORM=foo;xcb|DISPLAY=:$silent"
    "shows|DISPLAY=$live|-display|:$silent"
    "shows|DISPLAY=$live|--display|:$mute"
    "starts|QT_QPA_PLATFORM=offscreen|DISPLAY=:$mute|-platform|xcb"
    # An X server that refuses: its reason in the program's one line.
    "refused:Authorization required, but no authorization protocol specified|DISPLAY=$guarded|XAUTHORITY=$user_dir/none"
    "refused:Invalid MIT-MAGIC-COOKIE-1 key|DISPLAY=$guarded|XAUTHORITY=$user_dir/wrong"
    "refused:Invalid MIT-MAGIC-COOKIE-1 key|DISPLAY=$guarded|XAUTHORITY=$user_dir/wrong|-display|$live"
    "starts|QT_QPA_PLATFORM=offscreen"
    "starts|QT_QPA_PLATFORM=minimal"
    "starts|QT_QPA_PLATFORM=offscreen;xcb|DISPLAY=:$silent"
    # xcb first cannot start, and Qt goes on to offscreen.
    "starts|QT_QPA_PLATFORM=xcb;offscreen"
    "starts|QT_QPA_PLATFORM=xcb;offscreen|DISPLAY=:$absent"
    "starts|QT_QPA_PLATFORM=xcb;offscreen|DISPLAY=$guarded|XAUTHORITY=$user_dir/wrong"
    "shows|DISPLAY=$live"
    "shows|QT_QPA_PLATFORM=xcb|DISPLAY=$live"
    "shows|$wayland|DISPLAY=$live"
    "shows|DISPLAY=$guarded|XAUTHORITY=$user_dir/right"
    "refused|DISPLAY=:$absent|-display|$live"
    "shows|DISPLAY=$live|-display|\"\""
)

cd "$user_dir"
failed=0
fail() {
    echo "FAIL with ${settings[*]:-nothing set} ${arguments[*]:-}: $*" >&2
    cat err >&2
    failed=1
}
for row in "${cases[@]}"; do
    IFS='|' read -r -a fields <<<"$row"
    outcome=${fields[0]}
    settings=()
    arguments=()
    for field in "${fields[@]:1}"; do
        if [ "${#arguments[@]}" -gt 0 ] || [ "${field:0:1}" = - ]; then
            [ "$field" = '""' ] && field=""
            arguments+=("$field")
        else
            settings+=("$field")
        fi
    done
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
    run=("${run_as[@]}" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE
        HOME="$user_dir" XDG_RUNTIME_DIR="$user_dir/runtime" XAUTHORITY="$user_dir/none"
        "${settings[@]}" "$zet" "${arguments[@]}")
    rm -f out err
    if [ "${outcome%%:*}" = refused ]; then
        expected="$line_start$line_end"
        if [ "$outcome" != refused ]; then
            expected="$line_start (the X server at $guarded refused the connection: ${outcome#refused:})$line_end"
        fi
        timeout 30 "${run[@]}" >out 2>err
        code=$?
        if [ "$code" -ne 1 ] || [ "$(cat err)" != "$expected" ] || [ -s out ]; then
            fail "exit code $code, standard error:"
        fi
        continue
    fi
    # A platform that starts: the program shows its window on a live X
    # server, the one it was sent to, and stays up on the others, until it is
    # ended.
    "${run[@]}" >out 2>err &
    pid=$!
    if [ "$outcome" = shows ]; then
        where=$live
        [[ " ${settings[*]} " = *" DISPLAY=$guarded "* ]] && where=$guarded
        DISPLAY=$where XAUTHORITY=$user_dir/right xvfb_windows_of "$pid" >/dev/null ||
            fail "no window appeared on $where"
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
    grep -qF "$line_start" err && fail "the program said it had no display"
done
exit $failed
