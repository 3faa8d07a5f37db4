#!/bin/sh
# Installs what is missing, builds everything, starts the real servers the
# tests use (PostgreSQL, FTP) on 127.0.0.1 and runs the whole test suite.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${MIRVALT_BUILD_DIR:-$ROOT/build}
"$ROOT/tools/install-deps.sh"
"$ROOT/tools/build.sh"

. "$ROOT/tools/test-servers.sh"
trap stop_test_servers EXIT INT TERM
start_test_servers

export MIRVALT_TEST_REQUIRE_SERVERS=1
export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
ctest --output-on-failure -j "${MIRVALT_JOBS:-$(nproc)}" --timeout 600 "$@"
