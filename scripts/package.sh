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
# Only what the package carries is built: the program and the man page, not the generators in tools/.
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF -DVANTREL_BENCH=OFF \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$folder" --target vantrel vantrel_docs
rm -f "$folder"/vantrel_*.deb
(cd "$folder" && cpack -G DEB >/dev/null)
deb=$(ls "$folder"/vantrel_*.deb)

# Errors fail the script; warnings are shown.
lintian --fail-on error --display-level ">=warning" "$deb"
echo "The package is $deb"
