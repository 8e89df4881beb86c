#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz/fuzz_*.cpp) with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer into build-fuzz/ and runs them one after
# another, each for the given number of seconds (default 60), or all of them
# within a total that is shared out among them (at least 10 s each).
#
#   bash scripts/fuzz.sh                      # every target, 60 s each
#   bash scripts/fuzz.sh --total 240          # every target, 240 s in all
#   bash scripts/fuzz.sh 1800 fuzz_action     # one target for 30 minutes
#
# Each target starts from its seeds in tests/fuzz/corpus/<name>/ and keeps what
# it learns in build-fuzz/corpus/<name>/. A crash, leak, time-out or sanitizer
# report fails the run and leaves the input that caused it in
# build-fuzz/artifacts/<name>/; turn it into a row of the ordinary tests.
# Run a target by hand from the build folder too: libFuzzer writes what it
# finds into the current folder unless told otherwise.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${SKYLOOM_FUZZ_BUILD_DIR:-$root/build-fuzz}
total=
if [ "${1:-}" = --total ]; then
    total=${2:?--total needs a number of seconds}
    shift 2
    seconds=
else
    seconds=${1:-60}
    shift || true
fi

export CC=clang CXX=clang++
linker_flags=()
if command -v ld.lld >/dev/null 2>&1; then
    linker_flags=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
fi
# Runs started side by side build one at a time.
mkdir -p "$build_dir"
exec 9>"$build_dir/.build-lock"
flock 9
SKYLOOM_BUILD_DIR=$build_dir bash "$root/scripts/build.sh" \
    -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" \
    -DSKYLOOM_BUILD_FUZZ=ON -DSKYLOOM_BUILD_TESTS=OFF -DSKYLOOM_BUILD_BENCH=OFF \
    "${linker_flags[@]}"
flock -u 9

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in "$root"/tests/fuzz/fuzz_*.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi

if [ -n "$total" ]; then
    seconds=$((total / ${#targets[@]}))
    if [ "$seconds" -lt 10 ]; then
        seconds=10
    fi
fi

export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0

# Anything a target writes beside its artifacts (libFuzzer's own logs) stays
# in the build folder.
cd "$build_dir"
failed=()
for target in "${targets[@]}"; do
    name=${target#fuzz_}
    seeds=$root/tests/fuzz/corpus/$name
    corpus=$build_dir/corpus/$name
    artifacts=$build_dir/artifacts/$name
    mkdir -p "$corpus" "$artifacts"
    dictionary=()
    if [ -f "$root/tests/fuzz/$name.dict" ]; then
        dictionary=("-dict=$root/tests/fuzz/$name.dict")
    fi
    echo "== $target: $seconds s"
    # An input takes well under a second; the time-out is generous because
    # a niced run on a busy machine can stall for many seconds at a time.
    if ! "$build_dir/tests/fuzz/$target" "$corpus" "$seeds" \
            -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -max_len=65536 \
            -print_final_stats=1 -artifact_prefix="$artifacts/" "${dictionary[@]}" \
            >"$build_dir/$target.log" 2>&1; then
        tail -n 60 "$build_dir/$target.log"
        failed+=("$target")
    else
        grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' \
            "$build_dir/$target.log" || true
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzz targets that found a fault: ${failed[*]} (inputs in $build_dir/artifacts/)"
    exit 1
fi
echo "Every fuzz target ran ${seconds} s without a report."
