#!/usr/bin/env bash
# Runs a test command with a home of its own: HOME, the XDG folders (config,
# cache, data, state, runtime) and TMPDIR all point into a new temporary
# folder, which is removed when the command ends. So nothing a test starts
# (the program, its toolkit, the window manager, the accessibility bus)
# writes into the home of the user who runs the tests. Exits with the
# command's exit code.
#
#   bash tests/support/own-home.sh COMMAND [ARGUMENT...]
set -uo pipefail
[ $# -gt 0 ] || { echo "usage: own-home.sh COMMAND [ARGUMENT...]" >&2; exit 2; }

root=$(mktemp -d "${TMPDIR:-/tmp}/zet-test-home.XXXXXXXX") || exit 1
# Others may pass through, not list it: tests that check access rights as the
# user "nobody" reach their files below it.
chmod 0711 "$root"
cleanup() {
    # A test may leave folders without write permission behind.
    chmod -R u+rwX "$root" 2>/dev/null
    rm -rf "$root"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

mkdir "$root/home" "$root/tmp"
mkdir -m 0700 "$root/runtime"
export HOME="$root/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
export XDG_DATA_HOME="$HOME/.local/share" XDG_STATE_HOME="$HOME/.local/state"
export XDG_RUNTIME_DIR="$root/runtime" TMPDIR="$root/tmp"

"$@"
