#!/usr/bin/env bash
# The Windows build draws what the Linux build draws: every sample theme's pictures rendered by
# vantrel.exe under Wine and by the Linux vantrel, plain and smooth, and each style's contact sheet,
# give the same pixels. (Text is drawn by each system's fonts, so the window is compared by eye.)
#   same-pixels.sh WINDOWS_EXE LINUX_EXE THEMES_FOLDER
set -euo pipefail
exe=$1 linux=$2 themes=$3
if [ ! -x "$linux" ]; then
    echo "no Linux build at $linux to compare with"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
compared=0
same() {
    local name=$1
    shift
    "$linux" theme render "$@" -o "$work/$name-linux.png"
    # Wine takes the Windows path of the same file.
    "$(dirname "$0")/../../scripts/windows/wine-run.sh" "$exe" theme render "${@/#$themes/Z:$themes}" -o "Z:$work/$name-windows.png"
    local differing
    differing=$(compare -metric AE "$work/$name-linux.png" "$work/$name-windows.png" null: 2>&1 || true)
    compared=$((compared + 1))
    if [ "$differing" != 0 ]; then
        echo "FAIL $name: $differing pixels differ"
        failures=$((failures + 1))
    fi
}
for theme in "$themes"/*.vqs; do
    base=$(basename "$theme" .vqs)
    same "$base-sheet" "$theme"
    for picture in 1 2 3; do
        same "$base-$picture-plain" "$theme" --picture $picture --size 2295,495
        same "$base-$picture-smooth" "$theme" --picture $picture --size 2295,495 --smooth
        same "$base-$picture-small" "$theme" --picture $picture --size 300,150 --smooth
    done
done
echo "$compared renderings compared, $failures differ"
[ $failures -eq 0 ]
