#!/usr/bin/env bash
# Runs a Windows program of the build under Wine: the emulator CMake and ctest start every test
# program with. One Wine prefix for the build (WINEPREFIX, made by scripts/windows.sh), no debug
# chatter, and Qt's settings given on the command line, since variables starting with QT_ do not
# reach a program under Wine.
set -euo pipefail
export WINEDEBUG=${WINEDEBUG:--all}
exec /usr/lib/wine/wine64 "$@"
