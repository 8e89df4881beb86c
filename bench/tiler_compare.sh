#!/usr/bin/env bash
# The scene image tiler against vips's dzsave on the same generated 8192 x 4096
# panorama JPEG, each as a whole process timed by GNU time: wall time, user
# plus system CPU time and peak resident memory.
#
#   bash bench/tiler_compare.sh          (RUNS=n rounds, default 3; SIZE=WxH)
#
# Ours: two tiled levels (4096 x 2048 and 8192 x 4096, tiles of 1000) and a
# blurred 4096 x 2048 preview, as a spherical scene publishes with slicing,
# pre-display, blur and ratio 50. vips: tile size 1000, no overlap, nearest
# region shrink, levels down to the one that fits one tile, JPEG quality 75;
# its two largest levels are ours, its smaller levels and our preview are each
# side's extra, reported as pixel counts.
#
# Installs vips (Debian's libvips-tools) and GNU time when they are missing;
# builds Skyloom when the benchmark program is not there yet.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${SKYLOOM_BUILD_DIR:-$root/build}
bench="$build_dir/bench/tiler"
runs=${RUNS:-3}
size=${SIZE:-8192x4096}

if [ ! -x "$bench" ]; then
    SKYLOOM_BUILD_TARGETS=tiler bash "$root/scripts/build.sh"
fi

if ! command -v vips >/dev/null 2>&1 || [ ! -x /usr/bin/time ]; then
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo_cmd=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    # Another install may hold the package lock for a while.
    apt_wait=(-o DPkg::Lock::Timeout=600)
    "${sudo_cmd[@]}" apt-get "${apt_wait[@]}" update -q
    "${sudo_cmd[@]}" apt-get "${apt_wait[@]}" install -y -q --no-install-recommends libvips-tools time
fi

# Newer vips takes the JPEG quality as an option of its own, older vips
# in the tiles' suffix.
if vips dzsave 2>&1 | grep -qE '^[[:space:]]+Q[[:space:]]+-'; then
    vips_quality=(--suffix .jpg --Q 75)
else
    vips_quality=(--suffix '.jpg[Q=75]')
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

panorama="$work/panorama.jpg"
"$bench" --write "$panorama" --size "$size"
cat "$panorama" >/dev/null # both sides start from the page cache

# Runs a command under GNU time; prints "wall cpu peak" (seconds, seconds,
# MiB) from its report.
timed() {
    local report=$1
    shift
    /usr/bin/time -v -o "$report" "$@" >"$report.out"
    awk -F': ' '
        /Elapsed \(wall clock\)/ {
            n = split($2, part, ":"); wall = 0
            for (i = 1; i <= n; ++i) wall = wall * 60 + part[i]
        }
        /User time \(seconds\)/ { cpu += $2 }
        /System time \(seconds\)/ { cpu += $2 }
        /Maximum resident set size/ { peak = $2 }
        END { printf "%.2f %.2f %.1f\n", wall, cpu, peak / 1024 }' "$report"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)  cores: $(nproc)  vips $(vips --version | head -n1)"
printf '%-6s %4s %9s %9s %10s\n' side run "wall s" "cpu s" "peak MiB"
: >"$work/ours.all"
: >"$work/vips.all"
for run in $(seq 1 "$runs"); do
    rm -rf "$work/ours" "$work/vips"
    mkdir -p "$work/vips"
    read -r wall cpu peak < <(timed "$work/ours.time" "$bench" --cut "$panorama" "$work/ours")
    echo "$wall $cpu $peak" >>"$work/ours.all"
    printf '%-6s %4d %9.2f %9.2f %10.1f\n' ours "$run" "$wall" "$cpu" "$peak"
    read -r wall cpu peak < <(timed "$work/vips.time" vips dzsave "$panorama" "$work/vips/panorama" \
        --tile-size 1000 --overlap 0 --region-shrink nearest --depth onetile "${vips_quality[@]}")
    echo "$wall $cpu $peak" >>"$work/vips.all"
    printf '%-6s %4d %9.2f %9.2f %10.1f\n' vips "$run" "$wall" "$cpu" "$peak"
done

median() {
    sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
for side in ours vips; do
    printf '%-6s median %9.2f %9.2f %10.1f\n' "$side" "$(median "$work/$side.all" 1)" \
        "$(median "$work/$side.all" 2)" "$(median "$work/$side.all" 3)"
done
echo "inside our process: $(cat "$work/ours.time.out")"

# Files and pixels of every level: ours in 1 (half), 2 (full) and the
# preview beside them; vips's levels in panorama_files/<n>, the largest last.
echo "files and pixels (folder, files, pixels):"
"$bench" --pixels "$work/ours" | sed 's/^/  ours /'
"$bench" --pixels "$work/vips" | sort -t/ -k2 -n | sed 's/^/  vips /'
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
