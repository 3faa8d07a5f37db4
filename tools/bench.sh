#!/bin/sh
# Runs every benchmark under build/bench (or those named: tools/bench.sh
# catalog_bench sale_scan_bench), the PostgreSQL ones on a scratch server of
# their own, and prints one table of the figures that have a limit. Each
# benchmark's whole output stays in build/bench-results/<name>.log. Extra
# arguments of one benchmark: MIRVALT_BENCH_ARGS_<name>="--receipts=100".
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/tools/build-config.sh"
BENCH_DIR="$BUILD/bench"
OUT="$BUILD/bench-results"
mkdir -p "$OUT"
if [ -z "${MIRVALT_TEST_PG:-}" ]; then
    . "$ROOT/tools/test-servers.sh"
    trap stop_pg EXIT INT TERM
    start_pg
fi
export QT_QPA_PLATFORM=offscreen
if [ "$#" -gt 0 ]; then
    names="$*"
else
    names=$(cd "$BENCH_DIR" && for b in *_bench; do [ -x "$b" ] && echo "$b"; done)
fi
failed=0
for name in $names; do
    echo "== $name" >&2
    eval "extra=\${MIRVALT_BENCH_ARGS_$name:-}"
    # shellcheck disable=SC2086
    if ! "$BENCH_DIR/$name" $extra >"$OUT/$name.log" 2>&1; then
        echo "$name: exit status $? (see $OUT/$name.log)" >&2
        failed=1
    fi
done
# "<what>: <value>[ ]<unit> (limit <limit>[ ]<unit>) ok|OVER" lines, as bench/benchratio.h prints them
# ("1.73x (limit 2x)", "25.30 ms (limit 20 ms)").
printf '%-24s %-86s %12s %12s %s\n' benchmark figure value limit verdict
over=0
for name in $names; do
    [ -f "$OUT/$name.log" ] || continue
    grep -E '^.+: [-0-9.]+ ?[^ ()]* \(limit [^)]*\) (ok|OVER)$' "$OUT/$name.log" | while IFS= read -r line; do
        verdict=${line##* }
        rest=${line% *}
        limit=${rest##*(limit }
        limit=${limit%)}
        rest=${rest% (limit*}
        value=${rest##*: }
        figure=${rest%: *}
        printf '%-24s %-86s %12s %12s %s\n' "$name" "$figure" "$value" "$limit" "$verdict"
    done
    if grep -qE '\(limit [^)]*\) OVER$' "$OUT/$name.log"; then
        over=1
    fi
done
[ "$over" -eq 0 ] || echo "some figures are over their limits" >&2
exit "$failed"
