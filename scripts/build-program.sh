#!/usr/bin/env bash
# Builds the program and what it reads at run time (not the tests or the
# benchmarks), with only the packages the program needs, when a source
# changed since its last build here; otherwise does nothing, quickly.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${SKYLOOM_BUILD_DIR:-$root/build}
program="$build_dir/src/skyloom"
# Written when a build of the program's targets succeeds; its time is the
# time that build started.
built="$build_dir/.skyloom-program-built"

# What the program's build reads: its sources, the tools the build runs, the
# scripts that draw its pictures and the top CMake file. A file added or
# removed changes its folder's time, which counts too.
if [ -f "$built" ] && [ -x "$program" ] \
        && [ -z "$(find "$root/src" "$root/tools" "$root/scripts" "$root/CMakeLists.txt" \
                   -newer "$built" -print -quit)" ]; then
    exit 0
fi
mkdir -p "$build_dir"
started=$(mktemp "$build_dir/.skyloom-build-started.XXXXXX")
trap 'rm -f "$started"' EXIT
SKYLOOM_INSTALL=program SKYLOOM_BUILD_TARGETS=${SKYLOOM_BUILD_TARGETS:-skyloom_program} \
    bash "$root/scripts/build.sh"
mv "$started" "$built"
