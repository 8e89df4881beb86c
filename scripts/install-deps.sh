#!/usr/bin/env bash
# Installs every Debian 12 package that Skyloom's build, tests and program need.
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    clang lld libclang-rt-dev
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools
    qt6-svg-dev qt6-image-formats-plugins
    assistant-qt6 qt6-documentation-tools
    qt6-webengine-dev qt6-webchannel-dev
    libquazip1-qt6-dev libjsoncpp-dev zlib1g-dev libgl-dev
    libbenchmark-dev
    fonts-liberation libjs-leaflet gpgv
    xvfb xauth
    chromium
)
# Node for the browser tests of the published tour; where it is installed
# already its package brings npm (Debian's own npm package would conflict).
if ! command -v node >/dev/null 2>&1; then
    packages+=(nodejs)
fi

here="$(dirname "${BASH_SOURCE[0]}")"
bash "$here/install-packages.sh" "${packages[@]}"

# puppeteer-core for the browser tests, as pinned by the lock file; again only
# when the lock changed since the last install.
player_tests="$here/../tests/html5player"
stamp="$player_tests/node_modules/.skyloom-installed-lock"
if ! cmp -s "$player_tests/package-lock.json" "$stamp"; then
    (cd "$player_tests" && npm ci --no-audit --no-fund)
    cp "$player_tests/package-lock.json" "$stamp"
fi
