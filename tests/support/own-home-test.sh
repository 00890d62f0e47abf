#!/usr/bin/env bash
# own-home.sh, which every test runs through: the command sees a new home,
# new XDG folders and a new TMPDIR, all inside one temporary folder; what it
# writes there is gone afterwards, even below a folder it made read-only; the
# home and the folders of the caller stay as they were; and the command's exit
# code, a skip's 77 among them, is the wrapper's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

caller=$(mktemp -d)
trap 'chmod -R u+rwX "$caller"; rm -rf "$caller"' EXIT
mkdir -p "$caller/home/.config" "$caller/tmp"
mkdir -m 0700 "$caller/runtime"
export HOME="$caller/home" XDG_CONFIG_HOME="$caller/home/.config" XDG_RUNTIME_DIR="$caller/runtime"
export TMPDIR="$caller/tmp"
unset XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME

# Inside: prints each folder the test gets, then writes into each of them.
probe='
for name in HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_RUNTIME_DIR TMPDIR; do
    echo "$name=${!name}"
done
echo "RUNTIME_MODE=$(stat -c %a "$XDG_RUNTIME_DIR")"
for folder in "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"; do
    mkdir -p "$folder/probe" && echo written >"$folder/probe/file"
done
mkdir "$HOME/locked" && touch "$HOME/locked/file" && chmod a-w "$HOME/locked"
'
report=$(bash "$here/own-home.sh" bash -c "$probe")
value() { sed -n "s/^$1=//p" <<<"$report"; }

root=$(dirname "$(value HOME)")
[ -n "$root" ] && [ "$root" != / ] || fail "no home reported: $report"
case $root in "$caller/tmp/"*) ;; *) fail "the test's folders are not in a new folder under TMPDIR: $root" ;; esac
for name in HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_RUNTIME_DIR TMPDIR; do
    case $(value "$name") in "$root/"*) ;; *) fail "$name is $(value "$name"), outside $root" ;; esac
done
[ "$(value RUNTIME_MODE)" = 700 ] || fail "XDG_RUNTIME_DIR has mode $(value RUNTIME_MODE)"
[ ! -e "$root" ] || fail "the test's folder is left behind: $(find "$root" | head -n 5)"
[ -z "$(find "$caller/home" "$caller/runtime" -mindepth 1 -not -path "$caller/home/.config")" ] ||
    fail "the caller's home or runtime folder was written: $(find "$caller/home" "$caller/runtime" -mindepth 1)"
[ -z "$(ls -A "$caller/tmp")" ] || fail "left in the caller's TMPDIR: $(ls -A "$caller/tmp")"

for code in 0 1 77; do
    status=0
    bash "$here/own-home.sh" bash -c "exit $code" || status=$?
    [ "$status" -eq "$code" ] || fail "a command that exits $code makes the wrapper exit $status"
done
[ -z "$(ls -A "$caller/tmp")" ] || fail "left in the caller's TMPDIR: $(ls -A "$caller/tmp")"
echo "PASS: a home of its own for the command, gone afterwards, exit codes kept"
