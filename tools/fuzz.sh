#!/bin/sh
# Builds the libFuzzer targets of fuzz/ (clang, ASan, UBSan) into
# <build>-fuzz and runs them, as many at once as the machine has cores, each
# for SECONDS (default 30), from its seed corpus fuzz/corpus/<target>/ (new
# inputs go to <build>-fuzz/corpus/, the seeds stay as they are):
#   tools/fuzz.sh [SECONDS] [TARGET...]      # TARGET: barcode, money, ...
# Any finding (a crash, a sanitizer report, a failed property; a timeout only
# when its input is slow alone too) fails the run; its input is kept in
# <build>-fuzz/findings/<target>/. tools/fuzzrun.sh runs them.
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

# shellcheck disable=SC2086
exec "$ROOT/tools/fuzzrun.sh" "$BUILD" "$SECONDS_EACH" $TARGETS
