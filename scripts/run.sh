#!/usr/bin/env bash
# Installs what is needed, builds Skyloom and starts it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh"
exec "${SKYLOOM_BUILD_DIR:-$root/build}/src/skyloom" "$@"
