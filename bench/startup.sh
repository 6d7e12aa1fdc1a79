#!/usr/bin/env bash
# Whole-process start-up of the main window beside a bare Qt window that shows the same artwork
# (bench/bare_window.cpp), in the same run: from start to the window's picture saved as PNG
# (`vantrel --screenshot FILE` against `bare_window FILE`), timed by hyperfine, and the peak resident
# memory of each process, from GNU time. Prints both medians and their ratios (vantrel / bare).
#
# The pictures go to a folder in memory (/dev/shm) unless STARTUP_FOLDER names another: vantrel
# replaces an existing file durably (written, flushed to the disk, renamed over), and on a disk that
# flush alone can take longer than the whole start. STARTUP_FOLDER=/some/disk/folder times that too.
#
#   bench/startup.sh [BUILD_FOLDER] [RUNS]    # defaults: build/release, 21 runs each
#
# Build first: cmake --build BUILD_FOLDER --target vantrel bare_window
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build/release}
runs=${2:-21}
vantrel=$folder/app/vantrel
bare=$folder/bench/bare_window
for program in "$vantrel" "$bare"; do
    [ -x "$program" ] || { echo "startup: $program is missing; build the targets vantrel and bare_window" >&2; exit 1; }
done
for tool in hyperfine jq /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "startup: $tool is missing; run scripts/setup.sh" >&2; exit 1; }
done

base=${STARTUP_FOLDER:-/dev/shm}
[ -d "$base" ] && [ -w "$base" ] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/vantrel-startup.XXXXXX")
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

hyperfine --shell=none --warmup 3 --runs "$runs" --style none --export-json "$work/times.json" \
    -n vantrel "$vantrel --screenshot $work/vantrel.png" \
    -n bare "$bare $work/bare.png" >/dev/null

# Peak resident set of one run, in kilobytes; the two programs alternate so that a change in the
# machine's load touches both alike.
for ((i = 0; i < runs; ++i)); do
    /usr/bin/time -f %M -a -o "$work/vantrel.rss" "$vantrel" --screenshot "$work/vantrel.png" 2>/dev/null
    /usr/bin/time -f %M -a -o "$work/bare.rss" "$bare" "$work/bare.png" 2>/dev/null
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
time_of() { jq -r ".results[] | select(.command == \"$1\") | .median" "$work/times.json"; }
# User and system time together, means over the runs (hyperfine keeps no median of them): on a
# shared machine the wall time also holds the waits for a processor, which these do not.
cpu_of() { jq -r ".results[] | select(.command == \"$1\") | .user + .system" "$work/times.json"; }

vantrel_time=$(time_of vantrel)
bare_time=$(time_of bare)
vantrel_cpu=$(cpu_of vantrel)
bare_cpu=$(cpu_of bare)
vantrel_rss=$(median "$work/vantrel.rss")
bare_rss=$(median "$work/bare.rss")
awk -v vt="$vantrel_time" -v bt="$bare_time" -v vr="$vantrel_rss" -v br="$bare_rss" -v vc="$vantrel_cpu" -v bc="$bare_cpu" \
    -v n="$runs" -v dir="$base" 'BEGIN {
    printf "Start to picture, medians of %d runs each, pictures written to %s\n", n, dir
    printf "%-22s %12s %12s %8s\n", "", "vantrel", "bare window", "ratio"
    printf "%-22s %12.4f %12.4f %8.2f\n", "wall time (s)", vt, bt, vt / bt
    printf "%-22s %12.4f %12.4f %8.2f\n", "CPU time, mean (s)", vc, bc, vc / bc
    printf "%-22s %12d %12d %8.2f\n", "peak resident (kB)", vr, br, vr / br
}'
