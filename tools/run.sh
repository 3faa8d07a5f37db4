#!/bin/sh
# Installs what is missing, builds and starts the program.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/tools/install-deps.sh"
"$ROOT/tools/build.sh" --target mirvalt
exec "${MIRVALT_BUILD_DIR:-$ROOT/build}/src/app/mirvalt"
