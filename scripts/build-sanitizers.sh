#!/usr/bin/env bash
# Configures and builds the sanitizer build into build-sanitizers/: clang,
# AddressSanitizer and UndefinedBehaviorSanitizer on everything, the tests and
# the libFuzzer targets side by side, so that the core library is compiled
# once for both. scripts/test-sanitizers.sh and scripts/fuzz.sh build through
# it; SKYLOOM_BUILD_TARGETS (names separated by spaces) builds only those.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${SKYLOOM_SANITIZER_BUILD_DIR:-$root/build-sanitizers}

# clang compiles faster than gcc and brings libFuzzer; -O1 keeps the
# instrumented tests quick, line tables keep the reports readable without the
# link cost of full debug information; the core library is shared so that
# each of the many test executables links in a moment.
export CC=clang CXX=clang++
# A folder configured before the fuzz targets were built here gets them now.
if [ -f "$build_dir/CMakeCache.txt" ] \
        && ! grep -q '^SKYLOOM_BUILD_FUZZ:BOOL=ON$' "$build_dir/CMakeCache.txt"; then
    cmake -B "$build_dir" -DSKYLOOM_BUILD_FUZZ=ON
fi
SKYLOOM_BUILD_DIR=$build_dir bash "$root/scripts/build.sh" \
    -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" \
    -DSKYLOOM_SANITIZE=ON -DSKYLOOM_SHARED_CORE=ON -DSKYLOOM_BUILD_FUZZ=ON \
    -DSKYLOOM_BUILD_BENCH=OFF
