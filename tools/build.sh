#!/bin/sh
# Configures and builds into build/ (or $MIRVALT_BUILD_DIR; the checked
# builds into their own folders, see tools/build-config.sh).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/tools/build-config.sh"
JOBS=${MIRVALT_JOBS:-$(nproc)}
# shellcheck disable=SC2086
cmake -S "$ROOT" -B "$BUILD" -G Ninja $CONFIG_ARGS >/dev/null
cmake --build "$BUILD" -j "$JOBS" "$@"
