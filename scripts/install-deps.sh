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

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
