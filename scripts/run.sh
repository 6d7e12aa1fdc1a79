#!/usr/bin/env bash
# Installs what is missing, builds Vantrel and runs its main job: the main window on a desktop; on a
# machine without a display, a screenshot of the window and the drive list. Arguments are passed to
# vantrel (see vantrel --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF -DVANTREL_BENCH=OFF
vantrel=build/release/app/vantrel

if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the main window cannot open."
    shot=build/release/vantrel-window.png
    QT_QPA_PLATFORM=offscreen "$vantrel" --screenshot "$shot"
    echo "A picture of the main window is in $shot."
    echo
    echo "The drives the window would list (root, type code, folder):"
    exec "$vantrel" drives
fi
exec "$vantrel" "$@"
