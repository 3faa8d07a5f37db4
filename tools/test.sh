#!/bin/sh
# Installs what is missing, builds everything, starts the real servers the
# tests use (PostgreSQL, FTP) on 127.0.0.1 and runs the whole test suite.
# MIRVALT_SANITIZE=address,undefined: the logic tests, the UI test programs
# marked SANITIZED (the register's and the reports') and the real-program
# tests of the kiosk pass against the sanitized program, built with those
# sanitizers into their own folder; any sanitizer report fails the run.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/tools/build-config.sh"
"$ROOT/tools/install-deps.sh"
if [ -n "${MIRVALT_SANITIZE:-}" ]; then
    "$ROOT/tools/build.sh" --target mirvalt_logic_tests
    set -- -L '^(logic|ui-sanitized|program-sanitized)$' "$@"
    export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:fast_unwind_on_malloc=0"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    export LSAN_OPTIONS="suppressions=$ROOT/tools/lsan-qt.supp:print_suppressions=0"
    export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
else
    "$ROOT/tools/build.sh"
fi

. "$ROOT/tools/test-servers.sh"
trap stop_test_servers EXIT INT TERM
start_test_servers

export MIRVALT_TEST_REQUIRE_SERVERS=1
export QT_QPA_PLATFORM=offscreen
# Tests write below temporary folders or the build folder only: a file the run
# leaves untracked in the checkout fails it (what was there before is not its).
untracked() { git -C "$ROOT" status --porcelain --untracked-files=all | grep '^??' | grep -v '^?? build[^/]*/' || true; }
before=$(untracked)
cd "$BUILD"
status=0
ctest --output-on-failure -j "${MIRVALT_JOBS:-$(nproc)}" --timeout 600 "$@" || status=$?
if [ -n "$before" ]; then
    left=$(untracked | grep -vxF "$before" || true)
else
    left=$(untracked)
fi
if [ -n "$left" ]; then
    echo "The test run left files in the checkout (tests write below temporary folders or the build folder):" >&2
    echo "$left" >&2
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
