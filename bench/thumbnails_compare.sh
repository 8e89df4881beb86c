#!/usr/bin/env bash
# Thumbnails of 20 generated 8192 x 4096 JPEGs made three ways, each as a
# whole process: the strip's own run (decoded at reduced size), a full decode
# with the same scale, and vipsthumbnail. Prints milliseconds per panorama
# and peak resident memory for each.
#
#   bash bench/thumbnails_compare.sh      (COUNT=n panoramas, default 20)
#
# Installs vipsthumbnail (Debian's libvips-tools) when it is missing; builds
# Skyloom when the benchmark program is not there yet.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${SKYLOOM_BUILD_DIR:-$root/build}
bench="$build_dir/bench/thumbnails"
count=${COUNT:-20}

if [ ! -x "$bench" ]; then
    bash "$root/scripts/build.sh"
fi

bash "$root/scripts/install-packages.sh" libvips-tools time

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$bench" --write "$work/panos" --count "$count"

# Each line: the whole process's wall time per panorama (start-up included)
# and its peak resident memory, as /usr/bin/time reports them.
whole_process() {
    local label=$1
    shift
    /usr/bin/time -f "%e %M" -o "$work/$label.time" "$@" >"$work/$label.out"
    read -r seconds peak < "$work/$label.time"
    awk -v l="$label" -v s="$seconds" -v kib="$peak" -v n="$count" \
        'BEGIN { printf "%-7s %2d panoramas  %8.1f ms per panorama (whole process)  peak %7.1f MiB\n", l, n, s * 1000 / n, kib / 1024 }'
}

whole_process scaled "$bench" --mode scaled "$work/panos"
whole_process full "$bench" --mode full "$work/panos"
# 80 x 40 ignoring the aspect ratio, as the strip makes them.
mkdir -p "$work/vips"
whole_process vips vipsthumbnail "$work"/panos/*.jpg --size 80x40! -o "$work/vips/%s_thumb.jpg"
echo "inside the process (decode, scale and save only):"
cat "$work/scaled.out" "$work/full.out"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
