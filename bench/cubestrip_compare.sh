#!/usr/bin/env bash
# Times our cube strip converter against ffmpeg's v360 filter making the same
# six faces from the same 8192 x 4096 panorama, read raw by both: each run a
# whole process, measured by GNU time (user plus system CPU time, peak
# resident memory). Then prints the PSNR of our faces against v360's, and
# times our whole export of the panorama from a JPEG.
#
#   bash bench/cubestrip_compare.sh       (RUNS=n runs of each, default 3)
#
# Installs ffmpeg and GNU time (Debian packages) when they are missing; builds
# Skyloom when the benchmark program is not there yet.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${SKYLOOM_BUILD_DIR:-$root/build}
bench="$build_dir/bench/cubestrip"
runs=${RUNS:-3}
width=8192
height=4096
faces=$((height * 3 / 5))    # the export's face size: 2457
strip_width=$((6 * faces))

if [ ! -x "$bench" ]; then
    bash "$root/scripts/build.sh"
fi

bash "$root/scripts/install-packages.sh" ffmpeg time

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bench" --write-source "$work/pano.rgb" --size ${width}x${height}
"$bench" --write-jpeg "$work/pano.jpg" --size ${width}x${height}

# v360's faces in our order (round the horizon from the back, the picture's
# centre third, then top and bottom) and turned as ours: its top and bottom
# faces are half a turn round from ours.
faces_as_ours="out_forder=blfrud:out_frot=000022"
# Sets v360_command: v360 from a raw picture of the given height.
v360() {
    local input=$1 input_height=$2 options=$3 output=$4
    v360_command=(ffmpeg -hide_banner -loglevel error -nostdin -y -threads 1 -filter_threads 1
        -f rawvideo -pix_fmt rgb24 -s "${width}x${input_height}" -i "$input"
        -vf "v360=input=e:output=c6x1:interp=cubic:w=$strip_width:h=$faces:$faces_as_ours$options"
        -f rawvideo -pix_fmt rgb24 "$output")
}

# Runs one whole process and appends "user system peak-kB wall" of it to a file.
measure() {
    local into=$1
    shift
    /usr/bin/time -f "%U %S %M %e" -o "$work/time.txt" "$@" >/dev/null
    cat "$work/time.txt" >>"$into"
}

# The run with the median CPU time of n.
median_run() {
    sort -n -k5 | awk -v n="$1" 'NR == int((n + 1) / 2) { print $1, $2, $3, $4 }'
}
with_cpu() {
    awk '{ print $0, $1 + $2 }'
}

echo "Load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
v360 "$work/pano.rgb" $height "" "$work/v360.rgb"
for _ in $(seq "$runs"); do
    measure "$work/ours-runs.txt" "$bench" --convert "$work/pano.rgb" "$work/ours.rgb" --size ${width}x${height} --faces $faces
    measure "$work/v360-runs.txt" "${v360_command[@]}"
done
read -r ou os om ow <<<"$(with_cpu <"$work/ours-runs.txt" | median_run "$runs")"
read -r vu vs vm vw <<<"$(with_cpu <"$work/v360-runs.txt" | median_run "$runs")"

echo "Equirectangular ${width}x${height} (raw RGB) -> six faces of $faces ($strip_width x $faces), cubic, one thread; median of $runs whole processes"
printf "  %-6s CPU %7.2f s (user %6.2f + system %5.2f), peak memory %6d MB, wall %6.2f s\n" \
    ours "$(awk -v a="$ou" -v b="$os" 'BEGIN { print a + b }')" "$ou" "$os" $((om / 1024)) "$ow"
printf "  %-6s CPU %7.2f s (user %6.2f + system %5.2f), peak memory %6d MB, wall %6.2f s\n" \
    v360 "$(awk -v a="$vu" -v b="$vs" 'BEGIN { print a + b }')" "$vu" "$vs" $((vm / 1024)) "$vw"
awk -v ou="$ou" -v os="$os" -v om="$om" -v vu="$vu" -v vs="$vs" -v vm="$vm" \
    'BEGIN { printf "  ours / v360: CPU time %.3f, peak memory %.3f (goal: at most 0.333 each)\n", (ou + os) / (vu + vs), om / vm }'

psnr_of() {
    ffmpeg -hide_banner -nostdin \
        -f rawvideo -pix_fmt rgb24 -s ${strip_width}x$faces -i "$work/ours.rgb" \
        -f rawvideo -pix_fmt rgb24 -s ${strip_width}x$faces -i "$1" \
        -lavfi psnr -f null - 2>&1 | sed -n 's/.*average:\([0-9.inf]*\).*/\1/p'
}
plain=$(psnr_of "$work/v360.rgb")
# v360 puts the centre of source pixel (x, y) at ((x + 1/2) / W) of the turn
# and ((y + 1/2) / H) of the half turn from the zenith, where ours lies at
# ((x + 1) / W) and (y / H). The second figure lines the grids up: v360's
# view turned by half a pixel, and the picture given one more row (a copy of
# the last, which our sampling repeats there too) over 180 x (H + 1) / H
# degrees, which moves every row's centre half a row up.
(cat "$work/pano.rgb"; tail -c $((width * 3)) "$work/pano.rgb") > "$work/padded.rgb"
rm -f "$work/pano.rgb"
lined_up=":yaw=$(awk -v w=$width 'BEGIN { printf "%.8f", -180 / w }'):iv_fov=$(awk -v h=$height 'BEGIN { printf "%.8f", 180 * (h + 1) / h }')"
v360 "$work/padded.rgb" $((height + 1)) "$lined_up" "$work/v360-lined-up.rgb"
"${v360_command[@]}"
echo "  PSNR ours vs v360: $plain dB, $(psnr_of "$work/v360-lined-up.rgb") dB with the source pixel grids lined up"
rm -f "$work/padded.rgb" "$work/v360.rgb" "$work/v360-lined-up.rgb" "$work/ours.rgb"

echo "Whole export of the panorama from the JPEG ($(du -h "$work/pano.jpg" | cut -f1)): decode, convert, faces of both sizes and the preview written as JPEGs"
for threads in 1 "$(nproc)"; do
    rm -rf "$work/export"
    rm -f "$work/export-run.txt"
    measure "$work/export-run.txt" "$bench" --export "$work/pano.jpg" "$work/export" --threads "$threads"
    read -r eu es em ew <"$work/export-run.txt"
    printf "  %2d thread(s): wall %6.2f s, CPU %6.2f s, peak memory %5d MB\n" "$threads" "$ew" \
        "$(awk -v a="$eu" -v b="$es" 'BEGIN { print a + b }')" $((em / 1024))
done
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
