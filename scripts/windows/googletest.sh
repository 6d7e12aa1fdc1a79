# Builds GoogleTest and GoogleMock for x86_64-w64-mingw32 from Debian's googletest sources, into the
# cache, and reuses them when present.

googletest_prefix() {
    echo "$cache/googletest-${source_versions[googletest]}-mingw64"
}

build_googletest() {
    local prefix source
    prefix=$(googletest_prefix)
    if [ -f "$prefix/.complete" ]; then
        echo "windows: reusing GoogleTest in $prefix"
        return
    fi
    echo "windows: building GoogleTest for Windows into $prefix"
    source=$(unpack_source googletest)
    rm -rf "$prefix"
    cmake -S "$source" -B "$cache/work/googletest-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON >"$cache/work/googletest.log" 2>&1 ||
        { tail -n 30 "$cache/work/googletest.log" >&2; exit 1; }
    cmake --build "$cache/work/googletest-build" --parallel "$jobs" >>"$cache/work/googletest.log" 2>&1 ||
        { tail -n 30 "$cache/work/googletest.log" >&2; exit 1; }
    cmake --install "$cache/work/googletest-build" >/dev/null
    touch "$prefix/.complete"
    rm -rf "$cache/work/googletest-build" "$source"
}
