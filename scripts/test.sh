#!/usr/bin/env bash
# Installs what is needed, builds Skyloom and runs the whole test suite headless.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/runtime-folder.sh"
bash "$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
cd "${SKYLOOM_BUILD_DIR:-$root/build}"
ctest --output-on-failure --parallel "${SKYLOOM_JOBS:-$(nproc)}" "$@"
