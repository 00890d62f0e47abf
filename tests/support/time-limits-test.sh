#!/usr/bin/env bash
# TimeLimits.cmake, the check that every test of the build has a time limit,
# run on small builds of its own: it fails, naming the test, on a build with a
# test without a time limit, with a limit of 0, or with one longer than the
# longest allowed, and passes on a build whose tests all have one within it.
#
#   bash tests/support/time-limits-test.sh CMAKE CTEST
set -uo pipefail
cmake=$1
ctest=$2
check="$(cd "$(dirname "$0")" && pwd)/TimeLimits.cmake"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# A build named after its case, with a test "limited" of 30 seconds beside
# the tests given as NAME:TIMEOUT ("-" for none).
build() {
    local name=$1 test
    shift
    mkdir -p "$work/$name/source"
    {
        echo "cmake_minimum_required(VERSION 3.20)"
        echo "project(time_limits_case NONE)"
        echo "enable_testing()"
        echo "add_test(NAME limited COMMAND true)"
        echo "set_tests_properties(limited PROPERTIES TIMEOUT 30)"
        for test in "$@"; do
            echo "add_test(NAME ${test%%:*} COMMAND true)"
            if [ "${test#*:}" != - ]; then
                echo "set_tests_properties(${test%%:*} PROPERTIES TIMEOUT ${test#*:})"
            fi
        done
    } >"$work/$name/source/CMakeLists.txt"
    "$cmake" -S "$work/$name/source" -B "$work/$name/build" >/dev/null ||
        { echo "FAIL: the build $name could not be configured" >&2; exit 1; }
}

# Each case: its name, what the check must do, the names it must report,
# then its tests; the longest limit allowed is 60 seconds.
cases=(
    "all-limited|passes||short:1|longest:60"
    "one-without|fails|unlimited|short:1|unlimited:-"
    "zero|fails|zero|zero:0"
    "too-long|fails|long|long:61"
    "both|fails|unlimited long|unlimited:-|long:900|short:5"
)
for row in "${cases[@]}"; do
    IFS='|' read -r -a fields <<<"$row"
    name=${fields[0]}
    outcome=${fields[1]}
    read -r -a reported <<<"${fields[2]}"
    build "$name" "${fields[@]:3}"
    output=$("$cmake" -DCTEST="$ctest" -DBUILD="$work/$name/build" -DLONGEST=60 -P "$check" 2>&1)
    code=$?
    if [ "$outcome" = passes ]; then
        [ "$code" -eq 0 ] || { echo "FAIL: $name: exit code $code: $output" >&2; failed=1; }
        continue
    fi
    if [ "$code" -eq 0 ]; then
        echo "FAIL: $name: passed: $output" >&2
        failed=1
        continue
    fi
    for test in "${reported[@]}"; do
        grep -qE "^ *$test \(TIMEOUT" <<<"$output" ||
            { echo "FAIL: $name: $test not named: $output" >&2; failed=1; }
    done
    grep -qE "^ *limited \(TIMEOUT" <<<"$output" &&
        { echo "FAIL: $name: a test with a limit was named: $output" >&2; failed=1; }
done
exit $failed
