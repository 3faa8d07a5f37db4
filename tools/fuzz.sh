#!/bin/sh
# Builds the libFuzzer targets of fuzz/ (clang, ASan, UBSan) into
# <build>-fuzz and runs them side by side, each for SECONDS (default 30),
# from its seed corpus fuzz/corpus/<target>/ (new inputs go to
# <build>-fuzz/corpus/, the seeds stay as they are):
#   tools/fuzz.sh [SECONDS] [TARGET...]      # TARGET: barcode, money, ...
# Any finding (a crash, a sanitizer report, a failed property) fails the run;
# its input is kept in <build>-fuzz/findings/<target>/.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SECONDS_EACH=${1:-30}
[ $# -gt 0 ] && shift
MIRVALT_FUZZ=1
export MIRVALT_FUZZ
. "$ROOT/tools/build-config.sh"
"$ROOT/tools/install-deps.sh"
"$ROOT/tools/build.sh" --target mirvalt_fuzz_targets

if [ $# -gt 0 ]; then
    TARGETS="$*"
else
    TARGETS=$(cd "$ROOT/fuzz" && ls ./*_fuzz.cpp | sed 's|^\./||; s|_fuzz\.cpp$||')
fi
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$ROOT/tools/lsan-qt.supp:print_suppressions=0"
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
export QT_QPA_PLATFORM=offscreen

pids=""
for t in $TARGETS; do
    mkdir -p "$BUILD/corpus/$t" "$BUILD/findings/$t" "$BUILD/logs"
    "$BUILD/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$BUILD/findings/$t/" \
        "$BUILD/corpus/$t" "$ROOT/fuzz/corpus/$t" >"$BUILD/logs/$t.log" 2>&1 &
    pids="$pids $t:$!"
done

failed=""
for tp in $pids; do
    t=${tp%%:*}
    if wait "${tp#*:}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD/logs/$t.log")
        echo "fuzz_$t: ${runs:-?} runs in ${SECONDS_EACH} s, no finding"
    else
        echo "fuzz_$t: FINDING (log $BUILD/logs/$t.log, input in $BUILD/findings/$t/)"
        grep -E "ERROR|property failed|runtime error|SUMMARY" "$BUILD/logs/$t.log" | head -5
        failed="$failed $t"
    fi
done
[ -z "$failed" ] || { echo "Fuzz findings:$failed"; exit 1; }
