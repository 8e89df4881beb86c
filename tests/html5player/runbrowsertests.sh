#!/usr/bin/env bash
# Publishes the tours the browser tests open, into a folder of this run's
# own under the temporary folder, then runs node's test runner on them: two
# runs of the suite from one build folder never publish over each other's
# tours. The folder goes when the run ends.
#
#   runbrowsertests.sh <publishtours> <resources folder> <node> <test file>...
set -euo pipefail
publishtours=$1
resources=$2
node=$3
shift 3
run=$(mktemp -d "${TMPDIR:-/tmp}/skyloom-html5player.XXXXXX")
trap 'rm -rf "$run"' EXIT
echo "publishing the tours into $run/tours"
SKYLOOM_CONFIG_DIR="$run/config" "$publishtours" "$run/tours" "$resources"
SKYLOOM_TOURS="$run/tours" SKYLOOM_PLAYER="$resources" "$node" --test --test-reporter=spec "$@"
