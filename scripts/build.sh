#!/usr/bin/env bash
# Configures and builds one configuration: scripts/build.sh <folder> [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$1; shift
cmake -S . -B "$folder" -G Ninja "$@" >/dev/null
cmake --build "$folder" --parallel "$(nproc)"
