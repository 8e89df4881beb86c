#!/usr/bin/env bash
# Configures and builds Skyloom (Release) into build/ after installing what it needs.
# Further arguments go to CMake when the build folder is first configured.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/install-deps.sh"

build_dir=${SKYLOOM_BUILD_DIR:-$root/build}
generator=()
if command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
fi
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release "$@"
fi
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# Paths below the tree are hashed relative to it, so that several checkouts
# of the tree share one compiler cache.
export CCACHE_BASEDIR="$root"
cmake --build "$build_dir" --parallel "${SKYLOOM_JOBS:-$(nproc)}"
