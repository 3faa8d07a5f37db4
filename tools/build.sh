#!/bin/sh
# Configures and builds into build/ (or $MIRVALT_BUILD_DIR).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${MIRVALT_BUILD_DIR:-$ROOT/build}
JOBS=${MIRVALT_JOBS:-$(nproc)}
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$JOBS" "$@"
