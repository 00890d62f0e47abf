#!/usr/bin/env bash
# Starts the real program where it has no display to show its windows on:
# without DISPLAY, with an empty DISPLAY and with a DISPLAY where no X server
# answers. Each time it must say so in the one line below, on standard error,
# and end with exit code 1, not with the toolkit's own abort.
set -uo pipefail
zet=$1
expected="zet: no display to show its windows on. To run it without one, start it in a virtual X server: xvfb-run -a zet"
# A display number that no server here takes.
absent=:999
if [ -e /tmp/.X11-unix/X${absent#:} ]; then
    echo "An X server runs on $absent here: that case cannot be made." >&2
    exit 77
fi

cd "$TMPDIR"
failed=0
for display in unset empty "$absent"; do
    case $display in
    unset) setting=(-u DISPLAY) ;;
    empty) setting=(DISPLAY=) ;;
    *) setting=(DISPLAY="$display") ;;
    esac
    timeout 30 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${setting[@]}" "$zet" >out 2>err
    code=$?
    if [ "$code" -ne 1 ] || [ "$(cat err)" != "$expected" ] || [ -s out ]; then
        echo "FAIL with DISPLAY $display: exit code $code, standard error:" >&2
        cat err >&2
        failed=1
    fi
done
exit $failed
