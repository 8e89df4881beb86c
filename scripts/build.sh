#!/usr/bin/env bash
# Configures and builds Skyloom (Release) into build/ after installing what it needs.
# Further arguments go to CMake when the build folder is first configured.
# SKYLOOM_BUILD_TARGETS (names separated by spaces) builds only those targets;
# SKYLOOM_INSTALL=program installs only what the program needs (the default,
# all, installs the test tools too).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
installed_for=${SKYLOOM_INSTALL:-all}
source "$root/scripts/runtime-folder.sh"
bash "$root/scripts/install-deps.sh" "$installed_for"

build_dir=${SKYLOOM_BUILD_DIR:-$root/build}
# Two builds of one folder started side by side (a test run and a fuzz run)
# take turns: the build tools do not share a folder.
mkdir -p "$build_dir"
exec 9>"$build_dir/.build-lock"
flock 9
generator=()
if command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
fi
# A folder first configured with the program's packages alone is configured
# again once the test tools are there, so that it finds what they bring (the
# quicker linker, the benchmark library).
configured_for="$build_dir/.skyloom-configured-for"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release "$@"
    echo "$installed_for" >"$configured_for"
elif [ "$installed_for" = all ] && [ "$(cat "$configured_for" 2>/dev/null)" = program ]; then
    cmake -S "$root" -B "$build_dir"
    echo all >"$configured_for"
fi
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# Paths below the tree are hashed relative to it, so that several checkouts
# of the tree share one compiler cache.
export CCACHE_BASEDIR="$root"
targets=()
if [ -n "${SKYLOOM_BUILD_TARGETS:-}" ]; then
    read -r -a names <<<"$SKYLOOM_BUILD_TARGETS"
    targets=(--target "${names[@]}")
fi
cmake --build "$build_dir" --parallel "${SKYLOOM_JOBS:-$(nproc)}" "${targets[@]}"
