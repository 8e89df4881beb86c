#!/usr/bin/env bash
# Time from starting Skyloom to its main window mapped on the screen, with
# an empty configuration, under a virtual display of its own. Prints each
# run and the median.
#
#   bash bench/startup.sh                 (RUNS=n timed runs, default 9)
#   bash bench/startup.sh path/to/skyloom [path/to/another/skyloom ...]
#   bash bench/startup.sh --run-script    (the program, and scripts/run.sh)
#
# Several programs (two builds to compare) are started in turn, run by run,
# so that the machine's load falls on each alike; each gets its median.
# With --run-script the second is the README's command, scripts/run.sh, which
# checks the packages and the build before it starts the same program: the
# difference of the two medians is what that command adds to a start.
#
# Installs Xvfb and xdotool (Debian's xvfb and xdotool) when they are
# missing; builds the program when it is not there yet. Safe to run again.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${SKYLOOM_BUILD_DIR:-$root/build}
export SKYLOOM_BUILD_DIR=$build_dir
if [ "${1:-}" = --run-script ]; then
    programs=("$build_dir/src/skyloom" "$root/scripts/run.sh")
    # Installed and built once before timing: the timed starts of run.sh
    # find nothing to install or build, as on every start after the first.
    bash "$root/scripts/install-deps.sh" program
    bash "$root/scripts/build-program.sh"
    set --
else
    programs=("$@")
fi
if [ ${#programs[@]} -eq 0 ]; then
    programs=("$build_dir/src/skyloom")
fi
runs=${RUNS:-9}
# The main window's title; the start page and the floating docks are
# windows of their own.
title='^Skyloom Maker'

if [ ! -x "${programs[0]}" ] && [ $# -eq 0 ]; then
    bash "$root/scripts/build-program.sh"
fi
bash "$root/scripts/install-packages.sh" xvfb xdotool

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    if [ -n "$program_pid" ]; then kill -9 "$program_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to the pipe.
mkfifo "$work/display"
exec 8<>"$work/display"
Xvfb -displayfd 8 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 display_number <&8 || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
exec 8<&-
export DISPLAY=":$display_number"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
# The machines run as root, where the web engine needs its sandbox off.
export QTWEBENGINE_DISABLE_SANDBOX=1

# One start of the program: a fresh home, configuration and cache; the time
# from the start to the main window mapped, in milliseconds.
one_run() {
    local program=$2
    local command=("$program")
    if [[ $program == *.sh ]]; then
        command=(bash "$program")
    fi
    local home="$work/home$1"
    mkdir -p "$home/config" "$home/data" "$home/cache" "$home/runtime" "$home/skyloom"
    chmod 700 "$home/runtime"
    local start=$EPOCHREALTIME
    HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
        XDG_RUNTIME_DIR="$home/runtime" SKYLOOM_CONFIG_DIR="$home/skyloom" \
        "${command[@]}" >"$work/run$1.log" 2>&1 &
    program_pid=$!
    local shown=
    while [ -z "$shown" ]; do
        if xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; then
            shown=$EPOCHREALTIME
        elif ! kill -0 "$program_pid" 2>/dev/null; then
            echo "the program ended before its window showed:" >&2
            cat "$work/run$1.log" >&2
            exit 1
        elif awk -v s="$start" -v n="$EPOCHREALTIME" 'BEGIN { exit !(n - s > 60) }'; then
            echo "no window after 60 s" >&2
            exit 1
        fi
    done
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=
    awk -v s="$start" -v e="$shown" 'BEGIN { printf "%.1f\n", (e - s) * 1000 }'
}

for p in "${programs[@]}"; do
    [ -x "$p" ] || [[ $p == *.sh && -f $p ]] || { echo "no program at $p" >&2; exit 1; }
done
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
# The first start reads the libraries from disk; it is left out.
for ((k = 0; k < ${#programs[@]}; ++k)); do
    echo "warm-up run of ${programs[k]}: $(one_run "w$k" "${programs[k]}") ms"
done
for ((i = 1; i <= runs; ++i)); do
    for ((k = 0; k < ${#programs[@]}; ++k)); do
        ms=$(one_run "$i-$k" "${programs[k]}")
        [ -n "$ms" ] || exit 1
        echo "$ms" >>"$work/times$k"
        echo "run $i of ${programs[k]}: $ms ms"
    done
done
for ((k = 0; k < ${#programs[@]}; ++k)); do
    sort -n "$work/times$k" | awk -v p="${programs[k]}" '{ t[NR] = $1 } END {
        m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
        printf "%s: median of %d: %.1f ms (fastest %.1f, slowest %.1f)\n", p, NR, m, t[1], t[NR] }'
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
