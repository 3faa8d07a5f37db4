#!/bin/sh
# Renders the main screens to PNG at 1024x768 and 1920x1080, headless, into
# the given folder (default build/screenshots/). Installs the Cyrillic font and
# Qt's Russian texts when they are missing.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/build/screenshots}

PACKAGES="fonts-dejavu-core qt6-translations-l10n"

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    echo "Устанавливаются пакеты:$missing"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update
    # shellcheck disable=SC2086
    $SUDO apt-get install -y --no-install-recommends $missing
fi

"$ROOT/tools/build.sh" --target mirvalt_screenshots
mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen "${MIRVALT_BUILD_DIR:-$ROOT/build}/tools/screenshots/mirvalt_screenshots" "$OUT"
