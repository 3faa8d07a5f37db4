#!/bin/sh
# Installs only the Debian packages that are missing; safe to run again.
set -eu

PACKAGES="qt6-base-dev qt6-declarative-dev libsqlite3-dev libpq-dev postgresql
libcurl4-openssl-dev libxml2-dev libsodium-dev libzip-dev zlib1g-dev
nlohmann-json3-dev libspdlog-dev libfmt-dev libqrencode-dev libzint-dev
libcpp-httplib-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
cmake g++ pkg-config ninja-build ccache python3-pyftpdlib zbar-tools
poppler-utils libxml2-utils qt6-translations-l10n fonts-dejavu-core
clang-14 libclang-rt-14-dev llvm-14 libzxing-dev zxing-cpp-tools
xvfb xdotool"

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
