#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz/fuzz_*.cpp) in the sanitizer build,
# build-sanitizers/ (clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# see scripts/build-sanitizers.sh), and runs each for the given number of
# seconds (default 60), or all of them within a total that is shared out
# among them (at least 10 s each). SKYLOOM_JOBS targets run side by side
# (default: one per core), each on one core.
#
#   bash scripts/fuzz.sh                      # every target, 60 s each
#   bash scripts/fuzz.sh --total 240          # every target, 240 s in all
#   bash scripts/fuzz.sh 1800 fuzz_action     # one target for 30 minutes
#
# Each target starts from its seeds in tests/fuzz/corpus/<name>/ and keeps what
# it learns in build-sanitizers/fuzz/corpus/<name>/; its log is
# build-sanitizers/fuzz/<target>.log. A crash, leak, time-out or sanitizer
# report fails the run and leaves the input that caused it in
# build-sanitizers/fuzz/artifacts/<name>/; turn it into a row of the ordinary
# tests. Run a target by hand from build-sanitizers/fuzz/ too: libFuzzer
# writes what it finds into the current folder unless told otherwise.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${SKYLOOM_SANITIZER_BUILD_DIR:-$root/build-sanitizers}
total=
if [ "${1:-}" = --total ]; then
    total=${2:?--total needs a number of seconds}
    shift 2
    seconds=
else
    seconds=${1:-60}
    shift || true
fi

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

SKYLOOM_BUILD_TARGETS="${targets[*]}" bash "$root/scripts/build-sanitizers.sh"

export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0

# Anything a target writes beside its artifacts (libFuzzer's own logs) stays
# in the fuzz folder.
run_dir=$build_dir/fuzz
mkdir -p "$run_dir"
cd "$run_dir"

run_target() {
    local target=$1 name=${1#fuzz_}
    local seeds=$root/tests/fuzz/corpus/$name
    local corpus=$run_dir/corpus/$name
    local artifacts=$run_dir/artifacts/$name
    mkdir -p "$corpus" "$artifacts"
    local dictionary=()
    if [ -f "$root/tests/fuzz/$name.dict" ]; then
        dictionary=("-dict=$root/tests/fuzz/$name.dict")
    fi
    # An input takes well under a second; the time-out is generous because
    # a niced run on a busy machine can stall for many seconds at a time.
    local status=0
    "$build_dir/tests/fuzz/$target" "$corpus" "$seeds" \
        -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "${dictionary[@]}" \
        >"$run_dir/$target.log" 2>&1 || status=$?
    echo "$status" >"$run_dir/$target.status"
}

jobs=${SKYLOOM_JOBS:-$(nproc)}
for target in "${targets[@]}"; do
    rm -f "$run_dir/$target.status"
    while [ "$(jobs -pr | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    echo "== $target: $seconds s"
    run_target "$target" &
done
wait

failed=()
for target in "${targets[@]}"; do
    if [ "$(cat "$run_dir/$target.status" 2>/dev/null)" != 0 ]; then
        echo "== $target found a fault:"
        tail -n 60 "$run_dir/$target.log"
        failed+=("$target")
    else
        echo "== $target"
        grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' \
            "$run_dir/$target.log" || true
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzz targets that found a fault: ${failed[*]} (inputs in $run_dir/artifacts/)"
    exit 1
fi
echo "Every fuzz target ran ${seconds} s without a report."
