#!/bin/sh
# Runs built libFuzzer targets, at most JOBS at once (default: the cores),
# each for SECONDS from its seed corpus:
#   tools/fuzzrun.sh BUILD SECONDS TARGET...
# BUILD holds fuzz/fuzz_<target>; new inputs go to BUILD/corpus/<target>/,
# logs to BUILD/logs/, findings to BUILD/findings/<target>/.
# A crash, a sanitizer report or a failed property fails the run. A timeout
# or a failed time property may be the machine's load rather than the code:
# its input is run again alone once every target has ended, and it is a
# finding only if it is slow there too.
set -eu
BUILD=$1
SECONDS_EACH=$2
shift 2
ROOT=$(cd "$(dirname "$0")/.." && pwd)
JOBS=${MIRVALT_FUZZ_JOBS:-$(nproc)}
TIMEOUT=${MIRVALT_FUZZ_TIMEOUT:-10}

run_batch() {
    pids=""
    for t in "$@"; do
        mkdir -p "$BUILD/corpus/$t" "$BUILD/findings/$t" "$BUILD/logs"
        "$BUILD/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout="$TIMEOUT" -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$BUILD/findings/$t/" \
            "$BUILD/corpus/$t" "$ROOT/fuzz/corpus/$t" >"$BUILD/logs/$t.log" 2>&1 &
        pids="$pids $t:$!"
    done
    for tp in $pids; do
        t=${tp%%:*}
        if wait "${tp#*:}"; then
            runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD/logs/$t.log")
            echo "fuzz_$t: ${runs:-?} runs in ${SECONDS_EACH} s, no finding"
        elif grep -qE "libFuzzer: timeout after|^time property failed" "$BUILD/logs/$t.log"; then
            echo "fuzz_$t: slow on one input beside the other targets; it runs again alone at the end"
            slow="$slow $t"
        else
            report_finding "$t" "$BUILD/logs/$t.log"
        fi
    done
}

report_finding() {
    echo "fuzz_$1: FINDING (log $2, input in $BUILD/findings/$1/)"
    grep -E "ERROR|property failed|runtime error|SUMMARY" "$2" | head -5
    failed="$failed $1"
}

# The newest input libFuzzer kept for a target (timeout-*, crash-*).
last_input() {
    ls -t "$BUILD/findings/$1"/timeout-* "$BUILD/findings/$1"/crash-* 2>/dev/null | head -1
}

failed=""
slow=""
batch=""
n=0
for t in "$@"; do
    batch="$batch $t"
    n=$((n + 1))
    if [ "$n" -ge "$JOBS" ]; then
        # shellcheck disable=SC2086
        run_batch $batch
        batch=""
        n=0
    fi
done
# shellcheck disable=SC2086
[ -z "$batch" ] || run_batch $batch

for t in $slow; do
    input=$(last_input "$t")
    log="$BUILD/logs/$t.alone.log"
    if [ -z "$input" ]; then
        report_finding "$t" "$BUILD/logs/$t.log"
    elif "$BUILD/fuzz/fuzz_$t" -timeout="$TIMEOUT" -rss_limit_mb=2048 "$input" >"$log" 2>&1; then
        echo "fuzz_$t: its slow input ($(basename "$input")) passes alone: the machine's load, not a finding"
    else
        report_finding "$t" "$log"
    fi
done
[ -z "$failed" ] || { echo "Fuzz findings:$failed"; exit 1; }
