#!/usr/bin/env bash
# Builds the Debian package of Vantrel and checks it with lintian:
#
#   scripts/package.sh                          # makes build/package/vantrel_<version>_amd64.deb
#   sudo apt-get install ./build/package/vantrel_*.deb
#
# A Release build with Debian's hardening flags, then `cpack -G DEB`, which works out the library
# dependencies from the binary (dpkg-shlibdeps).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh package

folder=build/package
# Debian's compiler and linker flags, as a package built by Debian's own tools gets them; CMake reads
# them from the environment when it first configures the folder.
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
scripts/build.sh "$folder" -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF -DVANTREL_BENCH=OFF
rm -f "$folder"/vantrel_*.deb
(cd "$folder" && cpack -G DEB >/dev/null)
deb=$(ls "$folder"/vantrel_*.deb)

# Errors fail the script; warnings are shown.
lintian --fail-on error --display-level ">=warning" "$deb"
echo "The package is $deb"
