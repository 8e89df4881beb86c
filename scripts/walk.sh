#!/usr/bin/env bash
# Runs the seeded edit walk (tst_editwalk) over many seeds, each seed in a
# process of its own, for long runs by hand; CI runs the standard set through
# CTest. Each walk runs with the environment CTest gives the test in that
# build, so under the sanitizers a report (a leak at exit too) names its seed.
#
#   SKYLOOM_WALK_SEEDS  seeds and ranges, for example "3005,5000-5199" (required)
#   SKYLOOM_WALK_STEPS  the steps of each walk (250)
#   SKYLOOM_JOBS        walks run at once (2)
#   SKYLOOM_BUILD_DIR   the build folder with the test built (build/;
#                       build-sanitizers/ for the sanitizer build)
#
# Each seed's output goes to <build>/walk/seed-<n>.log; the seeds that failed
# are listed at the end, and the script fails if any did.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(cd "${SKYLOOM_BUILD_DIR:-$root/build}" && pwd)
test_binary=$build_dir/tests/tst_editwalk
seeds_text=${SKYLOOM_WALK_SEEDS:?SKYLOOM_WALK_SEEDS names the seeds, for example 5000-5199}
steps=${SKYLOOM_WALK_STEPS:-250}
jobs=${SKYLOOM_JOBS:-2}
[ -x "$test_binary" ] || { echo "$test_binary is not built" >&2; exit 1; }

# The test's environment as CTest sets it in this build.
environment=$(sed -n 's/^set_tests_properties(\[=\[tst_editwalk\]=\] PROPERTIES  ENVIRONMENT "\([^"]*\)".*/\1/p' \
    "$build_dir/tests/CTestTestfile.cmake")
while IFS= read -r assignment; do
    [ -n "$assignment" ] && export "${assignment?}"
done < <(tr ';' '\n' <<<"$environment")

seeds=()
IFS=',' read -ra parts <<<"$seeds_text"
for part in "${parts[@]}"; do
    if [[ $part =~ ^([0-9]+)-([0-9]+)$ ]]; then
        for ((seed = BASH_REMATCH[1]; seed <= BASH_REMATCH[2]; ++seed)); do seeds+=("$seed"); done
    elif [[ $part =~ ^[0-9]+$ ]]; then
        seeds+=("$part")
    else
        echo "\"$part\" is no seed or range" >&2
        exit 1
    fi
done

log_dir=$build_dir/walk
mkdir -p "$log_dir"
export test_binary steps log_dir
run_one() {
    if SKYLOOM_WALK_SEEDS=$1 SKYLOOM_WALK_STEPS=$steps "$test_binary" seededWalk >"$log_dir/seed-$1.log" 2>&1; then
        echo "seed $1: passed"
    else
        echo "seed $1: FAILED ($log_dir/seed-$1.log)"
    fi
}
export -f run_one
echo "${#seeds[@]} walks of $steps steps, $jobs at once, in $build_dir"
printf '%s\n' "${seeds[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}' | tee "$log_dir/summary.txt"
failed=$(grep -c FAILED "$log_dir/summary.txt" || true)
echo "$failed of ${#seeds[@]} walks failed"
[ "$failed" -eq 0 ]
