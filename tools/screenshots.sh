#!/bin/sh
# Renders every screen in the light and dark style to PNG at 1024x768 and
# 1920x1080, headless, into the given folder (default build/screenshots/),
# each fresh-installation screen also at the size the program opens it from
# the register menu's default window (*_opened_*.png), and checks them: fails
# with one line per finding (a control under 48 px at 1024x768, low text
# contrast, clipped text, a control outside the window, fields laid over one
# another).
# Installs what is missing, the Cyrillic font and Qt's Russian texts among it.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/build/screenshots}

"$ROOT/tools/install-deps.sh"
"$ROOT/tools/build.sh" --target mirvalt_screenshots
mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen "${MIRVALT_BUILD_DIR:-$ROOT/build}/tools/screenshots/mirvalt_screenshots" "$OUT"
# The screens filled with the longest real values, at the touch size.
QT_QPA_PLATFORM=offscreen "${MIRVALT_BUILD_DIR:-$ROOT/build}/tools/screenshots/mirvalt_screenshots" "$OUT" \
    --values long --size 1024x768
