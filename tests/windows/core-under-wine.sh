#!/usr/bin/env bash
# Builds the core and its tests for 64-bit Windows with mingw-w64 into a build
# tree of their own and runs every test program under wine. Wine gets a prefix
# and a home folder of its own in a temporary folder, removed afterwards, so
# nothing of it is left in the user's home. Run by root, the programs run as
# the user "nobody" where it can reach them, so that access rights bind as they
# do for a Windows user, with a folder that takes no new file (ZET_LOCKED_FOLDER)
# and one that every account may write holding root's test (ZET_SHARED_FOLDER),
# and a small disk is mounted for the tests of a disk that fills up
# (ZET_SMALL_DISK, a Windows path). Exits with 77 (skipped) when the cross
# compiler, wine or GoogleTest's sources are not installed.
#   core-under-wine.sh REPOSITORY BUILD-FOLDER [ctest arguments...]
set -euo pipefail
top=$1
build=$2
shift 2

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
missing=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-x86-64-posix)
[ -x "$wine" ] && [ -x "$wineserver" ] || missing+=(wine64)
[ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest)
if [ ${#missing[@]} -gt 0 ]; then
    echo "SKIP: not installed: ${missing[*]}"
    exit 77
fi

configure() {
    cmake -S "$top/tests/windows/core" -B "$build" \
        --toolchain "$top/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=$(IFS=';'; echo "${run_as[*]:+${run_as[*]};}$wine")" \
        >/dev/null
}

# The identity the programs run under: "nobody" when root runs this and that
# user can reach the programs, else the caller.
run_as=()
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
configure
cmake --build "$build" -j 8
if [ ${#run_as[@]} -gt 0 ] && ! "${run_as[@]}" test -r "$build/runtime/zet_runtime_tests.exe"; then
    echo "The user nobody cannot reach $build: the tests run as root." >&2
    run_as=()
    configure
fi

# Wine's folders go under TMPDIR, or under /tmp where nobody cannot reach that.
parent=${TMPDIR:-/tmp}
if [ ${#run_as[@]} -gt 0 ] && ! "${run_as[@]}" test -x "$parent"; then
    parent=/tmp
fi
scratch=$(mktemp -d "$parent/zet-wine.XXXXXX")
export HOME=$scratch/home
export WINEPREFIX=$scratch/prefix
# Wine's server keeps its socket under TMPDIR.
export TMPDIR=$scratch/tmp
mkdir -p "$HOME" "$TMPDIR"
disk=$scratch/disk
mkdir -p "$disk"
[ ${#run_as[@]} -eq 0 ] || chown -R 65534:65534 "$scratch"
stop_wine() {
    "${run_as[@]}" "$wineserver" -k 2>/dev/null || true
    "${run_as[@]}" "$wineserver" -w 2>/dev/null || true
    if mountpoint -q "$disk"; then
        umount "$disk" || umount -l "$disk"
    fi
    rm -rf "$scratch"
}
trap stop_wine EXIT

# No messages of wine itself, no window on any display, no menu entries, and
# no offer to install .NET or a browser engine into the new prefix.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR

# Wine writes the UTF-16 names of Windows files to the Unix side in the
# character set of the Unix locale's LC_CTYPE. Under C, with no locale or with
# one that is not installed, that is ASCII, and a file with a Cyrillic name
# cannot be made at all ("File not found"). Where the caller's locale is not a
# UTF-8 one, the character type alone is set to glibc's built-in C.UTF-8; the
# language stays the caller's.
if [ "$(locale charmap 2>/dev/null)" != "UTF-8" ]; then
    if [ -n "${LC_ALL:-}" ]; then
        export LANG=$LC_ALL
        unset LC_ALL
    fi
    export LC_CTYPE=C.UTF-8
    if [ "$(locale charmap 2>/dev/null)" != "UTF-8" ]; then
        echo "No UTF-8 locale for wine's file names: C.UTF-8 is missing." >&2
        exit 1
    fi
fi
"${run_as[@]}" "$wine" wineboot --init >/dev/null 2>&1

# A disk of 64 kB that a save fills up, where this user may mount one.
if [ "$(id -u)" -eq 0 ] &&
    mount -t tmpfs -o size=65536,mode=0755,uid="$(stat -c %u "$scratch")" zet-test "$disk" 2>/dev/null; then
    ZET_SMALL_DISK=$("${run_as[@]}" "$wine" winepath -w "$disk" 2>/dev/null | tr -d '\r')
    export ZET_SMALL_DISK
fi

# A folder that takes no new file, holding a file that may be written, for
# the test of a save written in place; the rights bind only when the
# programs run as nobody.
if [ ${#run_as[@]} -gt 0 ]; then
    locked=$scratch/locked
    mkdir "$locked"
    printf 'an earlier test, longer than the new one\r\n' >"$locked/quiz.zet"
    chown 65534:65534 "$locked/quiz.zet"
    ZET_LOCKED_FOLDER=$("${run_as[@]}" "$wine" winepath -w "$locked" 2>/dev/null | tr -d '\r')
    export ZET_LOCKED_FOLDER
    # A folder every account may write, holding a test of another account
    # (root's) that every account may write, for the test of a save over it.
    shared=$scratch/shared
    mkdir "$shared"
    chmod 0777 "$shared"
    printf 'an earlier test of another account\r\n' >"$shared/quiz.zet"
    chmod 0666 "$shared/quiz.zet"
    ZET_SHARED_FOLDER=$("${run_as[@]}" "$wine" winepath -w "$shared" 2>/dev/null | tr -d '\r')
    export ZET_SHARED_FOLDER
fi

ctest --test-dir "$build" --output-on-failure "$@"
