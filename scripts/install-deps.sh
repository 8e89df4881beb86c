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
)

bash "$(dirname "${BASH_SOURCE[0]}")/install-packages.sh" "${packages[@]}"
