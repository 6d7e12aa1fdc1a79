#!/usr/bin/env bash
# Installs what is missing, builds Vantrel and runs its main job: the main window on a desktop; on a
# machine without a display, a screenshot of the window and the drive list.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF -DVANTREL_BENCH=OFF
exec build/release/app/vantrel "$@"
