#!/usr/bin/env bash
# Times the spherical renderer against ffmpeg's v360 filter on the same work:
# the 8192 x 4096 test panorama (planar raw) to a 1920 x 1080 rectilinear
# view, field 90, bilinear, one thread. Prints both per-frame times, their
# ratio and the PSNR of our frame against v360's at the same views.
#
#   bash bench/v360_compare.sh            (FRAMES=n sets the frames timed, default 100)
#
# Installs ffmpeg (Debian package) when it is missing; builds Skyloom when the
# benchmark program is not there yet.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${SKYLOOM_BUILD_DIR:-$root/build}
bench="$build_dir/bench/renderers"
frames=${FRAMES:-100}
width=1920
height=1080

if [ ! -x "$bench" ]; then
    bash "$root/scripts/build.sh"
fi

bash "$root/scripts/install-packages.sh" ffmpeg

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bench" --write-panorama "$work/pano.gbrp"
# The vertical field of a 90-degree horizontal field on this screen.
vfov=$(awk -v w=$width -v h=$height 'BEGIN { pi = atan2(0, -1); printf "%.6f", 2 * atan2(h / w, 1) * 180 / pi }')

now_ms() { date +%s%3N; }

# v360 on one frame looped in memory, so that the input is read once; the
# difference of two runs of different lengths leaves out reading the input
# and building v360's tables.
v360_run() {
    local count=$1
    local start end
    start=$(now_ms)
    ffmpeg -hide_banner -loglevel error -nostdin -threads 1 -filter_threads 1 \
        -f rawvideo -pix_fmt gbrp -s 8192x4096 -i "$work/pano.gbrp" \
        -vf "loop=loop=$((count - 1)):size=1:start=0,v360=input=e:output=flat:h_fov=90:v_fov=$vfov:w=$width:h=$height:interp=linear:yaw=30:pitch=20" \
        -f null -
    end=$(now_ms)
    echo $((end - start))
}
short_ms=$(v360_run 10)
long_ms=$(v360_run $((10 + frames)))
v360_frame=$(awk -v a="$short_ms" -v b="$long_ms" -v n="$frames" 'BEGIN { printf "%.2f", (b - a) / n }')

# Ours: the view moving every frame (the benchmark's pan sweep), and the fixed
# view that v360 draws.
table=$("$bench" --frames "$frames" --no-psnr --only "sphere 8192x4096 -> 1920x1080, pan sweep, fov 90")
ours_moving=$(echo "$table" | awk '/^sphere 8192x4096 -> 1920x1080, pan sweep, fov 90/ { print $(NF - 2) }')
ours_threaded=$(echo "$table" | awk '/^sphere 8192x4096 -> 1920x1080, pan sweep, fov 90/ { print $(NF - 1) }')
ours_fixed=$("$bench" --time-sphere "$frames" --yaw 30 --pitch -20 --fov 90 --size ${width}x${height})

echo "Spherical 8192x4096 -> ${width}x${height}, field 90, bilinear, one thread"
printf "  v360:                       %8.2f ms per frame\n" "$v360_frame"
printf "  ours, view moving:          %8.2f ms per frame\n" "$ours_moving"
printf "  ours, v360's fixed view:    %8.2f ms per frame\n" "$ours_fixed"
printf "  ours, view moving, %2d threads: %5.2f ms per frame\n" "$(nproc)" "$ours_threaded"
awk -v o="$ours_moving" -v f="$ours_fixed" -v v="$v360_frame" \
    'BEGIN { printf "  ratio ours / v360:          %8.2f (view moving), %.2f (fixed view)\n", o / v, f / v }'

# v360 looks at pan = our pan, and its pitch is positive upwards where ours
# is positive downwards. v360 also spreads the panorama's first and last
# pixel centres over the full turn (and the first and last rows over pole to
# pole), where ours lie half a pixel inside, so its samples drift by up to
# half a pixel away from the picture's centre. The second figure tells v360
# that the picture covers one pixel less of the turn and of the half turn,
# which puts its pixel centres where ours are.
grid="ih_fov=$(awk 'BEGIN { printf "%.6f", 360 * 8191 / 8192 }'):iv_fov=$(awk 'BEGIN { printf "%.6f", 180 * 4095 / 4096 }')"
psnr_of() {
    ffmpeg -hide_banner -nostdin \
        -f rawvideo -pix_fmt gbrp -s ${width}x${height} -i "$work/ours.gbrp" \
        -f rawvideo -pix_fmt gbrp -s ${width}x${height} -i "$1" \
        -lavfi psnr -f null - 2>&1 | sed -n 's/.*average:\([0-9.inf]*\).*/\1/p'
}
for view in "0 0" "30 -20" "-120 45" "150 -70"; do
    set -- $view
    "$bench" --frame "$work/ours.gbrp" --yaw "$1" --pitch "$2" --fov 90 --size ${width}x${height}
    for matched in "" "$grid:"; do
        ffmpeg -hide_banner -loglevel error -nostdin -y \
            -f rawvideo -pix_fmt gbrp -s 8192x4096 -i "$work/pano.gbrp" \
            -vf "v360=input=e:output=flat:${matched}h_fov=90:v_fov=$vfov:w=$width:h=$height:interp=linear:yaw=$1:pitch=$((-$2))" \
            -f rawvideo -pix_fmt gbrp "$work/v360${matched:+-grid}.gbrp"
    done
    printf "  PSNR ours vs v360 at pan %4s, tilt %3s: %s dB (%s dB with v360's pixel grid matched to ours)\n" \
        "$1" "$2" "$(psnr_of "$work/v360.gbrp")" "$(psnr_of "$work/v360-grid.gbrp")"
done
