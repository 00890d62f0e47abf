#!/usr/bin/env bash
# A long fuzz run: builds the fuzz targets with clang (installing it when it is
# missing), runs each target on all cores until it has executed the given
# number of inputs, then prints the executions and the crashes of each target.
# What a run finds is kept in build/fuzz/long/<target>/corpus for the next run;
# the input of a crash is left in build/fuzz/long/<target>/artifacts.
#
#   bash scripts/fuzz.sh [--runs N] [--jobs N] [target...]
#
# Targets: read_test_file, str_to_int (both by default). N runs defaults to
# 10000000 per target, the jobs to the number of cores.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/packages.sh"

runs=10000000
jobs=$(nproc)
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) runs=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) targets+=("$1"); shift ;;
    esac
done
[ ${#targets[@]} -gt 0 ] || targets=(read_test_file str_to_int)

ensure_packages cmake make clang libclang-rt-14-dev

build=$top/build/fuzz/clang
cmake -S "$top/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

# Every job runs its share of the inputs; the jobs share the corpus folder and
# pick up each other's finds.
per_job=$(( (runs + jobs - 1) / jobs ))
failed=0
results=()
for target in "${targets[@]}"; do
    fuzzer=$build/${target}_fuzzer
    seeds=$top/fuzz/corpus/$target
    if [ ! -x "$fuzzer" ] || [ ! -d "$seeds" ]; then
        echo "no fuzz target named $target" >&2
        exit 2
    fi
    work=$top/build/fuzz/long/$target
    rm -rf "$work/artifacts" "$work/logs"
    mkdir -p "$work/corpus" "$work/artifacts" "$work/logs"
    echo "fuzzing $target: $jobs jobs of $per_job inputs" >&2
    start=$(date +%s)
    (cd "$work/logs" &&
        "$fuzzer" -runs="$per_job" -jobs="$jobs" -workers="$jobs" -timeout=10 \
            -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
            "$work/corpus" "$seeds" >/dev/null 2>&1) || true
    seconds=$(( $(date +%s) - start ))
    executions=$(cat "$work"/logs/fuzz-*.log 2>/dev/null |
        sed -n 's/^stat::number_of_executed_units: *//p' | awk '{ sum += $1 } END { print sum + 0 }')
    crashes=$(find "$work/artifacts" -type f | wc -l)
    [ "$crashes" -eq 0 ] || failed=1
    results+=("$(printf '%-16s %12s %8s %8s' "$target" "$executions" "$crashes" "$seconds")")
done

printf '%-16s %12s %8s %8s\n' target executions crashes seconds
printf '%s\n' "${results[@]}"
if [ "$failed" -ne 0 ]; then
    echo "inputs that crashed are in $top/build/fuzz/long/<target>/artifacts" >&2
    exit 1
fi
