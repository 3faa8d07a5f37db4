#!/bin/sh
# tools/fuzzrun.sh runs at most MIRVALT_FUZZ_JOBS targets at once; a timeout
# or a failed time property under load is run again alone and passes there,
# while an input slow alone, a crash or a plain property still fail the run.
set -eu
ROOT=$1
WORK=$2
rm -rf "$WORK"
mkdir -p "$WORK/build/fuzz" "$WORK/running"
# One stand-in for every target: its name says how it behaves. With
# -max_total_time it is the fuzzing run; with a file, the input run alone.
cat >"$WORK/stand-in" <<'STANDIN'
#!/bin/sh
name=$(basename "$0" | sed 's/^fuzz_//')
work=$(cd "$(dirname "$0")/../.." && pwd)
prefix=""
alone=1
for a in "$@"; do
    case "$a" in
    -artifact_prefix=*) prefix=${a#-artifact_prefix=} ;;
    -max_total_time=*) alone=0 ;;
    esac
done
if [ "$alone" -eq 1 ]; then
    echo "$name" >>"$work/alone"
    case "$name" in
    slow*) echo "ERROR: libFuzzer: timeout after 11 seconds"; exit 70 ;;
    *) echo "Executed $* in 3 ms"; exit 0 ;;
    esac
fi
touch "$work/running/$name"
ls "$work/running" | wc -l >>"$work/counts"
sleep 1
rm -f "$work/running/$name"
case "$name" in
loadslow* | slow*)
    touch "${prefix}timeout-0123abcd"
    echo "ERROR: libFuzzer: timeout after 12 seconds"
    exit 70 ;;
timeprop*)
    touch "${prefix}crash-4567ef"
    echo "time property failed: a peer that hung up is not waited for (x.cpp:35)"
    exit 1 ;;
crash*)
    touch "${prefix}crash-89ab"
    echo "==1==ERROR: AddressSanitizer: heap-use-after-free"
    exit 1 ;;
prop*)
    touch "${prefix}crash-cdef"
    echo "property failed: a code classifies the same again (y.cpp:20)"
    exit 1 ;;
esac
echo "stat::number_of_executed_units: 4242"
STANDIN
chmod +x "$WORK/stand-in"
for t in ok1 ok2 ok3 loadslow timeprop slow crash prop; do
    ln -s "$WORK/stand-in" "$WORK/build/fuzz/fuzz_$t"
done

fail() {
    echo "FAIL: $1" >&2
    cat "$WORK/out" >&2
    exit 1
}
run() {
    rm -f "$WORK/alone" "$WORK/counts"
    status=0
    MIRVALT_FUZZ_JOBS=2 sh "$ROOT/tools/fuzzrun.sh" "$WORK/build" 1 "$@" >"$WORK/out" 2>&1 || status=$?
}

run ok1 loadslow ok2 timeprop ok3
[ "$status" -eq 0 ] || fail "slow only under load, yet the run ended with $status"
max=$(sort -n "$WORK/counts" | tail -1)
[ "$max" -le 2 ] || fail "$max targets ran at once, not at most 2"
[ "$(grep -c 'runs in 1 s, no finding' "$WORK/out")" -eq 3 ] || fail "not every target printed its runs"
grep -q "fuzz_loadslow: its slow input (timeout-0123abcd) passes alone" "$WORK/out" || fail "the timeout was not run alone"
grep -q "fuzz_timeprop: its slow input (crash-4567ef) passes alone" "$WORK/out" || fail "the time property was not run alone"

run ok1 slow
[ "$status" -ne 0 ] || fail "an input slow alone passed"
grep -q "Fuzz findings: slow" "$WORK/out" || fail "the slow input is not named"

run crash prop ok1
[ "$status" -ne 0 ] || fail "a crash passed"
grep -q "Fuzz findings: crash prop" "$WORK/out" || fail "the crash and the property are not both findings"
[ ! -f "$WORK/alone" ] || fail "a crash or a plain property was run again as if slow"
echo "fuzzrun: ok"
