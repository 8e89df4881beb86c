#!/usr/bin/env bash
# Builds Skyloom with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitizers/ and runs the whole test suite in it, headless. Any report
# (memory error, undefined behaviour, leak) fails the test that caused it.
# Further arguments go to CTest, as with scripts/test.sh: -R tst_name runs one test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${SKYLOOM_SANITIZER_BUILD_DIR:-$root/build-sanitizers}

# Tests left out of this run, by CTest label, each with its reason. Keep the
# reason here and in the README; a test is never dropped from this run silently.
excluded_labels=()
excluded_reasons=()

bash "$root/scripts/build-sanitizers.sh"

exclude_args=()
if [ ${#excluded_labels[@]} -gt 0 ]; then
    for i in "${!excluded_labels[@]}"; do
        echo "Left out of the sanitizer run: tests labelled '${excluded_labels[$i]}' (${excluded_reasons[$i]})"
    done
    pattern=$(IFS='|'; echo "^(${excluded_labels[*]})\$")
    exclude_args=(-LE "$pattern")
fi

cd "$build_dir"
ctest --output-on-failure --parallel "${SKYLOOM_JOBS:-$(nproc)}" "${exclude_args[@]}" "$@"
