#!/usr/bin/env bash
# Runs the scripted GUI session (open, take, repeat, finish, build and save,
# font, colour, author) under valgrind's memcheck. Any invalid read or write,
# use of an uninitialised value, or block definitely or possibly lost makes it
# fail; nothing is suppressed.
#
#   bash tests/reliability/valgrind-session.sh [session test program] [valgrind options...]
#
# The program defaults to build/tests/reliability/reliability_session_test.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$top/build/tests/reliability/reliability_session_test}
shift || true

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-disabled:}
export QTEST_DISABLE_STACK_DUMP=1
export LC_ALL=${LC_ALL:-ru_RU.UTF-8}
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
# Qt compiles regular expressions to machine code at run time (PCRE2's JIT);
# memcheck cannot follow that code and reports jumps on uninitialised values
# inside it. The interpreter gives the same matches.
export QT_ENABLE_REGEXP_JIT=0

valgrind --tool=memcheck --error-exitcode=1 --leak-check=full \
    --show-leak-kinds=definite,possible --errors-for-leak-kinds=definite,possible \
    --track-origins=yes --num-callers=40 "$@" "$program"
