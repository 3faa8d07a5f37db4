#!/bin/sh
# tools/bench.sh gathers every figure printed with a limit into its table,
# with or without a space before the unit, and tells when one is over.
set -eu
ROOT=$1
WORK=$2
rm -rf "$WORK"
mkdir -p "$WORK/bench"
cat >"$WORK/bench/sample_bench" <<'SAMPLE'
#!/bin/sh
echo "scan to shown row, median (ms): 1.73 (limit 2) ok"
echo "scan to shown row, median beside the bare scan's: 1.90x (limit 3x) ok"
echo "PostgreSQL, first 20 rows, мол п, bare select: 25.30 ms (limit 20 ms) OVER"
echo "first page, Rows, мол п (bare select 1.2345 ms): 12.34 ms (limit 100 ms) ok"
echo "bare SELECT by barcode: median 0.010 ms, 99th percentile 0.020 ms; ratio of medians 3.0x"
echo "with a full sync per row, same run: median 2.00 ms, 99th percentile 4.00 ms"
SAMPLE
chmod +x "$WORK/bench/sample_bench"
status=0
env -u MIRVALT_SANITIZE -u MIRVALT_FUZZ MIRVALT_BUILD_DIR="$WORK" MIRVALT_TEST_PG=unused \
    sh "$ROOT/tools/bench.sh" sample_bench >"$WORK/table" 2>"$WORK/stderr" || status=$?
fail() {
    echo "FAIL: $1" >&2
    cat "$WORK/table" >&2
    cat "$WORK/stderr" >&2
    exit 1
}
[ "$status" -eq 0 ] || fail "bench.sh ended with $status"
rows=$(grep -c '^sample_bench ' "$WORK/table" || true)
[ "$rows" -eq 4 ] || fail "the table has $rows figures, not 4"
for row in \
    'scan to shown row, median \(ms\) +1\.73 +2 ok$' \
    "scan to shown row, median beside the bare scan's +1\\.90x +3x ok\$" \
    'PostgreSQL, first 20 rows, мол п, bare select +25\.30 ms +20 ms OVER$' \
    'first page, Rows, мол п \(bare select 1\.2345 ms\) +12\.34 ms +100 ms ok$'; do
    grep -qE "^sample_bench +$row" "$WORK/table" || fail "no row: $row"
done
grep -q 'some figures are over their limits' "$WORK/stderr" || fail "the figure over its limit is not told"
echo "ok"
