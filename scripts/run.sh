#!/usr/bin/env bash
# Installs what the program needs, builds it when a source changed since its
# last build here, and starts it. The tests, the benchmarks and their tools
# are installed and built by scripts/test.sh.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/runtime-folder.sh"
bash "$root/scripts/install-deps.sh" program
bash "$root/scripts/build-program.sh"
exec "${SKYLOOM_BUILD_DIR:-$root/build}/src/skyloom" "$@"
