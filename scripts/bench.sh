#!/usr/bin/env bash
# Measures the program against the toolkit's floor and prints a table:
#   - start-up: time from the start to the runner's first mapped and painted
#     window and the peak resident memory at that moment, of zet, of the
#     floor-text program (one 809 x 385 window under the runner's menu bar with
#     one Cyrillic label in Tahoma) and of a bare Qt program showing one empty
#     window of that size, run alternately, as medians and ratios; then the
#     same runs timed step by step from inside;
#   - idle: CPU time and wake-ups of zet at its start screen, with the runner
#     minimised and with the editor shown, of the bare window, of the
#     floor-timers program (the bare window with two timers of 100 ms and
#     10 ms that do nothing), and of that window also playing the runner's
#     animated picture, over the same seconds, each on an X server of its own;
#   - one tick of each polling timer, and the events and repaints it causes;
#   - reading and writing the largest test (255 questions, 4 answers, 255-byte
#     texts) against a plain read and write of the same bytes, in memory (tmpfs)
#     and on disk, the flush to disk apart;
#   - FloatToStr of all 32 895 grades.
# Installs what is missing, builds the Release configuration into build-bench/
# and runs on virtual X servers :90 to :93.
#
#   ZET_BENCH_BUILD          build folder (build-bench/ of the checkout)
#   ZET_BENCH_RUNS           start-ups of each program (40)
#   ZET_BENCH_IDLE_SECONDS   length of the idle measurement (30)
#   ZET_BENCH_REPETITIONS    repetitions of each Google Benchmark (10)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/packages.sh"
BENCH_PACKAGES=(libbenchmark-dev xvfb openbox xdotool)
ensure_packages "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"

build=${ZET_BENCH_BUILD:-$top/build-bench}
runs=${ZET_BENCH_RUNS:-40}
idle_seconds=${ZET_BENCH_IDLE_SECONDS:-30}
repetitions=${ZET_BENCH_REPETITIONS:-10}

work=$(mktemp -d)
started=()
cleanup() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

echo "Building the Release configuration in $build" >&2
if ! { cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release &&
    cmake --build "$build" -j "$(nproc)" --target zet zet_bench_bare_window \
        zet_bench_bare_text zet_bench_bare_timers zet_bench_startup zet_bench_startup_phases zet_bench_ticks \
        zet_bench_files zet_bench_grades; } >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    exit 1
fi
zet=$build/src/zet
bare=$build/bench/zet_bench_bare_window
text=$build/bench/zet_bench_bare_text
timers=$build/bench/zet_bench_bare_timers
phases=$build/bench/zet_bench_startup_phases

mkdir -m 0700 "$work/runtime"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime DBUS_SESSION_BUS_ADDRESS=disabled:
unset XDG_CURRENT_DESKTOP WAYLAND_DISPLAY

# Starts a virtual X server with a black root on display :$1 and records its
# process id in xvfb_pid. It does not reset when its last client leaves, so the
# next program does not wait for a reset to connect.
start_xvfb() {
    local display=$1
    if [ -e "/tmp/.X$display-lock" ]; then
        echo "Display :$display is in use; the benchmarks need :90 to :93." >&2
        exit 1
    fi
    Xvfb ":$display" -screen 0 1280x1024x24 -br -noreset -nolisten tcp >"$work/xvfb$display.log" 2>&1 &
    xvfb_pid=$!
    started+=("$xvfb_pid")
    local tries
    for tries in $(seq 100); do
        [ -S "/tmp/.X11-unix/X$display" ] && return 0
        sleep 0.05
    done
    echo "Xvfb :$display did not start" >&2
    exit 1
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
goal() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g) ? "met" : "missed" }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }

# CPU time in nanoseconds of all threads of process $1.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'; }
# Context switches of all threads of process $1: how often it woke up.
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }'
}
resident_kb() { awk '/^VmRSS:/ { print $2 }' /proc/"$1"/status; }

echo "Measuring start-up: $runs runs of each program, alternately, on :90" >&2
start_xvfb 90
startup_display=$xvfb_pid
for i in $(seq "$runs"); do
    case $((i % 3)) in
    1) order=(zet text bare) ;;
    2) order=(text bare zet) ;;
    0) order=(bare zet text) ;;
    esac
    for name in "${order[@]}"; do
        case $name in
        zet)
            DISPLAY=:90 "$build/bench/zet_bench_startup" "$zet" >>"$work/startup-zet"
            DISPLAY=:90 "$phases" >>"$work/phases-zet"
            ;;
        text) DISPLAY=:90 "$build/bench/zet_bench_startup" "$text" >>"$work/startup-text" ;;
        bare)
            DISPLAY=:90 "$build/bench/zet_bench_startup" "$bare" >>"$work/startup-bare"
            DISPLAY=:90 "$phases" bare >>"$work/phases-bare"
            ;;
        esac
    done
done
kill "$startup_display"
wait "$startup_display" 2>/dev/null || true
declare -A map paint peak
for name in zet text bare; do
    map[$name]=$(cut -d' ' -f1 "$work/startup-$name" | median)
    paint[$name]=$(cut -d' ' -f2 "$work/startup-$name" | median)
    peak[$name]=$(cut -d' ' -f3 "$work/startup-$name" | median)
done

# The steps of the runs in file $1, one line each in the order of a run: the
# step, the median of its own duration in ms and the median resident memory in
# kB after it.
step_medians() {
    local step
    for step in $(awk '$1 == "main" { runs++ } runs == 1 { print $1 }' "$1"); do
        printf '%s %s %s\n' "$step" \
            "$(awk -v s="$step" '$1 == "main" { previous = 0 } $1 == s { print $2 - previous } { previous = $2 }' "$1" | median)" \
            "$(awk -v s="$step" '$1 == s { print $3 }' "$1" | median)"
    done
}

# The windows program $1 has mapped on display :$2, once it has mapped one.
mapped_windows() {
    local pid=$1 display=$2
    for _ in $(seq 100); do
        if DISPLAY=:$display xdotool search --all --pid "$pid" --onlyvisible 2>/dev/null; then
            return 0
        fi
        sleep 0.1
    done
    echo "program $pid mapped no window on :$display" >&2
    exit 1
}

# Brings zet (process $1, display :$2) into the idle state named $3:
#   start      the runner at its start screen, as it starts;
#   minimised  the runner minimised by the window manager (openbox, started on
#              that display only);
#   editor     the editor shown by the runner's "Файл" → "Создать тест", chosen
#              with the mouse and the keys, the pointer then moved away.
prepare_zet() {
    local pid=$1 display=$2 state=$3 window
    window=$(mapped_windows "$pid" "$display" | head -1)
    case $state in
    minimised) DISPLAY=:$display xdotool windowminimize --sync "$window" ;;
    editor)
        DISPLAY=:$display xdotool mousemove --window "$window" 20 8 click 1
        sleep 0.5
        DISPLAY=:$display xdotool key Down Down Return
        sleep 0.5
        DISPLAY=:$display xdotool mousemove 1279 1023
        ;;
    esac
}

echo "Measuring idle CPU over $idle_seconds s, each program on a display of its own" >&2
declare -A program_pid server_pid
declare -A command=([zet]="$zet" [minimised]="$zet" [editor]="$zet" [bare]="$bare"
    [timers]="$timers" [picture]="$timers $top/resources/picture.gif")
declare -A idle_cpu idle_server idle_wakeups idle_resident
# Runs the programs named by "name:display" entries side by side, each on a
# virtual X server of its own, and measures them over the same seconds.
measure_idle() {
    local entry name display pid programs=()
    for entry in "$@"; do
        name=${entry%%:*}
        display=${entry##*:}
        programs+=("$name")
        start_xvfb "$display"
        server_pid[$name]=$xvfb_pid
        if [ "$name" = minimised ]; then
            DISPLAY=:$display openbox --sm-disable >/dev/null 2>&1 &
            started+=("$!")
            sleep 0.5
        fi
        # shellcheck disable=SC2086 # the command is a program and its arguments
        DISPLAY=:$display ${command[$name]} >"$work/idle-$name.log" 2>&1 &
        program_pid[$name]=$!
        started+=("$!")
    done
    for entry in "$@"; do
        name=${entry%%:*}
        display=${entry##*:}
        case $name in
        zet) prepare_zet "${program_pid[$name]}" "$display" start ;;
        minimised | editor) prepare_zet "${program_pid[$name]}" "$display" "$name" ;;
        esac
    done
    sleep 5
    local -A cpu0 server0 switches0
    for name in "${programs[@]}"; do
        cpu0[$name]=$(cpu_ns "${program_pid[$name]}")
        server0[$name]=$(cpu_ns "${server_pid[$name]}")
        switches0[$name]=$(switches "${program_pid[$name]}")
    done
    local wall0 wall1
    wall0=$(date +%s%N)
    sleep "$idle_seconds"
    wall1=$(date +%s%N)
    local percent='BEGIN { printf "%.3f", 100 * (b - a) / t }'
    for name in "${programs[@]}"; do
        pid=${program_pid[$name]}
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "$name ended during the idle measurement:" >&2
            cat "$work/idle-$name.log" >&2
            exit 1
        fi
        idle_cpu[$name]=$(awk -v a="${cpu0[$name]}" -v b="$(cpu_ns "$pid")" -v t=$((wall1 - wall0)) "$percent")
        idle_server[$name]=$(awk -v a="${server0[$name]}" -v b="$(cpu_ns "${server_pid[$name]}")" \
            -v t=$((wall1 - wall0)) "$percent")
        idle_wakeups[$name]=$(awk -v a="${switches0[$name]}" -v b="$(switches "$pid")" \
            -v t=$((wall1 - wall0)) 'BEGIN { printf "%.1f", (b - a) / (t / 1e9) }')
        idle_resident[$name]=$(resident_kb "$pid")
        kill "$pid" "${server_pid[$name]}"
        wait "$pid" "${server_pid[$name]}" 2>/dev/null || true
    done
}
measure_idle zet:91 bare:92 timers:93 picture:90
echo "Measuring idle CPU of zet minimised and with the editor shown" >&2
measure_idle minimised:91 editor:92

echo "Measuring one tick of each polling timer" >&2
"$build/bench/zet_bench_ticks" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv >"$work/ticks.csv" 2>/dev/null

memory_folder=/dev/shm
if [ "$(stat -f -c %T "$memory_folder" 2>/dev/null)" != tmpfs ]; then
    memory_folder=$work
fi
disk_folder=$build
memory_kind=$(stat -f -c %T "$memory_folder")
disk_kind=$(stat -f -c %T "$disk_folder")
echo "Measuring test files in $memory_folder ($memory_kind) and $disk_folder ($disk_kind)" >&2
"$build/bench/zet_bench_files" --benchmark_repetitions="$repetitions" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_format=csv "$memory_folder" "$disk_folder" >"$work/files.csv" 2>"$work/files.log"
test_bytes=$(sed -n 's/^Largest test: \([0-9]*\) bytes$/\1/p' "$work/files.log")

echo "Measuring the grade texts" >&2
"$build/bench/zet_bench_grades" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv >"$work/grades.csv" 2>/dev/null

# The median real time in nanoseconds of benchmark $2 in the CSV file $1.
bench_ns() {
    awk -F, -v name="\"$2_median\"" '$1 == name {
        f = ($5 == "us") ? 1e3 : ($5 == "ms") ? 1e6 : ($5 == "s") ? 1e9 : 1
        printf "%.1f", $3 * f }' "$1"
}
# The same in microseconds.
bench_us() { awk -v n="$(bench_ns "$@")" 'BEGIN { printf "%.1f", n / 1000 }'; }
# The median of the counter named $3 of benchmark $2 in the CSV file $1.
bench_counter() {
    local column
    column=$(head -1 "$1" | tr ',' '\n' | grep -nx "\"$3\"" | cut -d: -f1)
    awk -F, -v name="\"$2_median\"" -v column="$column" '$1 == name { print $column + 0 }' "$1"
}

map_ratio=$(ratio "${map[zet]}" "${map[text]}")
paint_ratio=$(ratio "${paint[zet]}" "${paint[text]}")
peak_ratio=$(ratio "${peak[zet]}" "${peak[text]}")
idle_ratio=$(ratio "${idle_cpu[zet]}" "${idle_cpu[timers]}")
picture_ratio=$(ratio "${idle_cpu[zet]}" "${idle_cpu[picture]}")

cat <<EOF

## Start-up ($runs runs of each, alternately; medians)

| Measure | zet | floor-text | bare window | zet / floor-text | Goal |
|---|---:|---:|---:|---:|---|
| Start to the window mapped | ${map[zet]} ms | ${map[text]} ms | ${map[bare]} ms | $map_ratio | ≤ 1.05, $(goal "$map_ratio" 1.05) |
| Start to the first painted frame | ${paint[zet]} ms | ${paint[text]} ms | ${paint[bare]} ms | $paint_ratio | |
| Peak resident memory then | $(mib "${peak[zet]}") | $(mib "${peak[text]}") | $(mib "${peak[bare]}") | $peak_ratio | ≤ 1.10, $(goal "$peak_ratio" 1.10) |

Step by step from inside (zet_bench_startup_phases; each step's own time, and
the resident memory after it):

| Step | zet | | bare window | |
|---|---:|---:|---:|---:|
EOF
step_medians "$work/phases-zet" >"$work/steps-zet"
step_medians "$work/phases-bare" >"$work/steps-bare"
while read -r step duration resident; do
    bare_line=$(awk -v s="$step" '$1 == s' "$work/steps-bare")
    if [ -n "$bare_line" ]; then
        read -r _ bare_duration bare_resident <<<"$bare_line"
        printf '| %s | %.1f ms | %s | %.1f ms | %s |\n' "$step" "$duration" "$(mib "$resident")" \
            "$bare_duration" "$(mib "$bare_resident")"
    else
        printf '| %s | %.1f ms | %s | | |\n' "$step" "$duration" "$(mib "$resident")"
    fi
    [ "$step" = Form5 ] && awk '$1 == "shown"' "$work/steps-bare" |
        while read -r _ bare_duration bare_resident; do
            printf '| shown | | | %.1f ms | %s |\n' "$bare_duration" "$(mib "$bare_resident")"
        done
done <"$work/steps-zet"

cat <<EOF

## Idle ($idle_seconds s; CPU in % of one core)

| Program | CPU | Wake-ups / s | Its X server's CPU | Resident memory |
|---|---:|---:|---:|---:|
EOF
idle_row() {
    printf '| %s | %s %% | %s | %s %% | %s |\n' "$2" "${idle_cpu[$1]}" "${idle_wakeups[$1]}" \
        "${idle_server[$1]}" "$(mib "${idle_resident[$1]}")"
}
idle_row zet "zet, the runner at its start screen"
idle_row minimised "zet, the runner minimised"
idle_row editor "zet, the editor shown"
idle_row bare "bare window"
idle_row timers "floor-timers: bare window + 100 ms and 10 ms timers"
idle_row picture "floor-timers + the animated picture"
cat <<EOF

zet at its start screen / floor-timers: $idle_ratio (goal ≤ 0.8: $(goal "$idle_ratio" 0.8));
at most 0.5 % of one core: $(goal "${idle_cpu[zet]}" 0.5).
zet / floor-timers with the picture: $picture_ratio.
Wake-ups while the runner is minimised: ${idle_wakeups[minimised]} a second (goal ≤ 1: $(goal "${idle_wakeups[minimised]}" 1)).
Wake-ups with the editor shown: ${idle_wakeups[editor]} a second (goal ≤ 10: $(goal "${idle_wakeups[editor]}" 10)).

## Polling ticks (medians)

| Tick | Held disabled | Held enabled | Events, repaints a held tick | Changing every tick, with its repaint |
|---|---:|---:|---|---:|
EOF
ticks=$work/ticks.csv
for tick in Knopka Proverka; do
    printf '| %s | %s ns | %s ns | %s, %s | %s µs |\n' "$tick" \
        "$(bench_ns "$ticks" "${tick}Tick/0")" "$(bench_ns "$ticks" "${tick}Tick/1")" \
        "$(awk -v a="$(bench_counter "$ticks" "${tick}Tick/0" events)" \
            -v b="$(bench_counter "$ticks" "${tick}Tick/1" events)" 'BEGIN { print a + b }')" \
        "$(awk -v a="$(bench_counter "$ticks" "${tick}Tick/0" repaints)" \
            -v b="$(bench_counter "$ticks" "${tick}Tick/1" repaints)" 'BEGIN { print a + b }')" \
        "$(bench_us "$ticks" "${tick}Tick/2")"
done

files=$work/files.csv
cat <<EOF

## Test files: the largest test, $test_bytes bytes (medians of $repetitions)

| Operation | zet, $memory_kind | plain, $memory_kind | ratio | zet, $disk_kind | plain, $disk_kind | ratio | Goal ≤ 3 |
|---|---:|---:|---:|---:|---:|---:|---|
EOF
row() {
    local label=$1 ours=$2 plain_memory=$3 plain_disk=$4
    local om od pm pd rm rd
    om=$(bench_us "$files" "$ours/memory")
    od=$(bench_us "$files" "$ours/disk")
    pm=$(bench_us "$files" "$plain_memory/memory")
    pd=$(bench_us "$files" "$plain_disk/disk")
    rm=$(ratio "$om" "$pm")
    rd=$(ratio "$od" "$pd")
    printf '| %s | %s µs | %s µs | %s | %s µs | %s µs | %s | %s, %s |\n' "$label" "$om" "$pm" "$rm" \
        "$od" "$pd" "$rd" "$(goal "$rm" 3)" "$(goal "$rd" 3)"
}
row "ReadTestFile; plain: one fread" ReadTestFile PlainRead PlainRead
row "CreateTestFile + WriteTestFile; plain: fwrite ($memory_kind), fwrite + fsync + rename ($disk_kind)" \
    WriteTestFile PlainWrite PlainWriteDurable
cat <<EOF

The flush to disk apart: fsync of a file of that size just written takes
$(bench_us "$files" Fsync/memory/iterations:300/manual_time) µs on $memory_kind and $(bench_us "$files" Fsync/disk/iterations:300/manual_time) µs on $disk_kind; a plain fwrite
without it takes $(bench_us "$files" PlainWrite/disk) µs on $disk_kind.

## Grades

EOF
awk -v g="$(bench_us "$work/grades.csv" FloatToStrAllGrades)" \
    -v p="$(bench_us "$work/grades.csv" SnprintfAllGrades)" 'BEGIN {
    printf "FloatToStr of all 32 895 grades: %.0f µs, %.0f ns a grade, %.2f million grades/s", g, 1000 * g / 32895, 32895 / g
    printf " (snprintf \"%%.15g\" of the same values: %.0f µs).\n", p }'
