#!/usr/bin/env bash
# Installs what is needed, builds Skyloom and starts it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Only the program and what it reads at run time; the tests and benchmarks
# are built by scripts/test.sh.
SKYLOOM_BUILD_TARGETS=${SKYLOOM_BUILD_TARGETS:-skyloom_program} bash "$root/scripts/build.sh"
exec "${SKYLOOM_BUILD_DIR:-$root/build}/src/skyloom" "$@"
