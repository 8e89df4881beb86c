#!/usr/bin/env bash
# Installs the Debian 12 packages that Skyloom needs. Safe to run again:
# packages already present are left alone, with one package query for all.
#
#   bash scripts/install-deps.sh            # everything: the program, the tests,
#                                           # the sanitizer and fuzz builds, the benchmarks
#   bash scripts/install-deps.sh program    # only what the program needs to build and run
set -euo pipefail
what=${1:-all}
case "$what" in
    program|all) ;;
    *) echo "usage: $0 [program|all]" >&2; exit 2 ;;
esac

# What the program needs to build and to run.
packages=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools
    qt6-svg-dev qt6-image-formats-plugins
    assistant-qt6 qt6-documentation-tools
    qt6-webengine-dev qt6-webchannel-dev
    libquazip1-qt6-dev libjsoncpp-dev zlib1g-dev libjpeg-dev libgl-dev
    libxkbcommon-dev fonts-liberation libjs-leaflet gpgv
)
if [ "$what" = all ]; then
    # The tests, the sanitizer and fuzz builds (clang and its runtime), the
    # quicker linker for the many test executables, the benchmarks, the tests
    # that need an X server (and the dark desktop colour schemes two of them
    # run under: qt6ct's, and GTK's through Qt's GTK platform theme; GTK
    # itself brings its Adwaita theme's dark variant), the tests of a stick's
    # FAT file system, which ignores case
    # and keeps no permissions (an image mounted through FUSE), the
    # browser tests of the published tour, and the font families the
    # windows are tried in, whatever the machine's own sans font: DejaVu
    # Sans, which the forms were laid out in, Noto Sans, KDE Plasma's, and
    # Cantarell, GNOME's.
    packages+=(
        clang lld libclang-rt-dev
        libbenchmark-dev
        xvfb xauth qt6ct qt6-gtk-platformtheme
        dosfstools fusefat
        chromium
        fonts-dejavu-core fonts-noto-core fonts-cantarell
    )
    # Node for the browser tests; where it is installed already its package
    # brings npm (Debian's own npm package would conflict).
    if ! command -v node >/dev/null 2>&1; then
        packages+=(nodejs)
    fi
fi

here="$(dirname "${BASH_SOURCE[0]}")"
bash "$here/install-packages.sh" "${packages[@]}"

if [ "$what" = all ]; then
    # puppeteer-core for the browser tests, as pinned by the lock file; again
    # only when the lock changed since the last install.
    player_tests="$here/../tests/html5player"
    stamp="$player_tests/node_modules/.skyloom-installed-lock"
    if ! cmp -s "$player_tests/package-lock.json" "$stamp"; then
        (cd "$player_tests" && npm ci --no-audit --no-fund --loglevel=error)
        cp "$player_tests/package-lock.json" "$stamp"
    fi
fi
