#!/usr/bin/env bash
# Builds Vantrel for 64-bit Windows with MinGW-w64, runs its tests under Wine and packs the zip a
# person can run:
#   scripts/windows.sh              build, test, check the pixels against the Linux build, pack
#   scripts/windows.sh --no-tests   build and pack only
# The static Qt, GoogleTest, liblnk and libbfio it needs are built once from Debian's sources into
# the cache (~/.cache/vantrel, or $VANTREL_CACHE) and reused; the first run takes about twenty
# minutes of two cores for Qt alone (liblnk and libbfio: two and a half). Output:
# build/windows/vantrel.exe and build/windows/vantrel-<version>-windows-x86_64.zip.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cache=${VANTREL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantrel}
build=${VANTREL_WINDOWS_BUILD:-$root/build/windows}
jobs=$(nproc)
tests=yes
case "${1:-}" in
"") ;;
--no-tests) tests=no ;;
*)
    echo "usage: scripts/windows.sh [--no-tests]" >&2
    exit 2
    ;;
esac

bash "$root/scripts/setup.sh" windows
. "$root/scripts/windows/sources.sh"
. "$root/scripts/windows/qt.sh"
. "$root/scripts/windows/googletest.sh"
. "$root/scripts/windows/liblnk.sh"
. "$root/scripts/windows/wine.sh"

build_qt
build_googletest
build_liblnk

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# Also where pkg-config looks, and only there (cmake/mingw-w64.cmake).
prefixes="$(qt_prefix);$(googletest_prefix);$(liblnk_prefix)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_PREFIX_PATH="$prefixes" -DCMAKE_FIND_ROOT_PATH="$prefixes" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/windows/wine-run.sh" \
    -DVANTREL_TESTS="$([ $tests = yes ] && echo ON || echo OFF)" "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel "$jobs"

if [ $tests = yes ]; then
    start_wine
    # Widget tests pick Qt's "minimal" platform themselves; the environment cannot tell them.
    ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 600
fi
cmake --build "$build" --target windows_zip
