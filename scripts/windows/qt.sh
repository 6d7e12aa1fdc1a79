# Builds the smallest static Qt that Vantrel needs, for x86_64-w64-mingw32, from Debian's qt6-base
# sources; Debian's own Qt serves as the host Qt (moc, rcc, uic). The result is kept under the
# cache, keyed by version and options, and reused when present.

qt_options=(
    -release -static -static-runtime -xplatform win32-g++ -nomake examples -nomake tests
    -no-opengl -no-dbus -no-icu -no-freetype -no-harfbuzz -no-fontconfig
    # The window's background is a JPEG; its own libraries, so nothing comes from the system.
    -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg
    # Debian's archive leaves out the tablet library's headers (licence), so no tablet support.
    -no-feature-tabletevent
    -no-feature-network -no-feature-sql -no-feature-testlib -no-feature-printsupport
    -no-feature-concurrent -no-feature-xml
)

qt_prefix() {
    local key
    key=$(printf '%s\n' "${source_versions[qt6-base]}" "${qt_options[@]}" "$(x86_64-w64-mingw32-g++-posix -dumpfullversion)" |
        sha256sum | cut -c1-12)
    echo "$cache/qt-${source_versions[qt6-base]%%+*}-mingw64-static-$key"
}

build_qt() {
    local prefix source build
    prefix=$(qt_prefix)
    if [ -f "$prefix/.complete" ]; then
        echo "windows: reusing Qt in $prefix"
        qt_licences "$prefix"
        return
    fi
    echo "windows: building a static Qt for Windows into $prefix (about 1,700 CPU-seconds)"
    source=$(unpack_source qt6-base)
    build="$cache/work/qt6-base-build"
    rm -rf "$build" "$prefix" && mkdir -p "$build"
    (cd "$build" && "$source/configure" -prefix "$prefix" "${qt_options[@]}" \
        -qt-host-path /usr -- -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF) >"$cache/work/qt-configure.log" 2>&1 ||
        { tail -n 40 "$cache/work/qt-configure.log" >&2; exit 1; }
    cmake --build "$build" --parallel "$jobs" >"$cache/work/qt-build.log" 2>&1 ||
        { tail -n 40 "$cache/work/qt-build.log" >&2; exit 1; }
    cmake --install "$build" >/dev/null
    qt_licences "$prefix"
    touch "$prefix/.complete"
    rm -rf "$build" "$source"
}

# Qt's licence texts, from its source archive, for the zip.
qt_licences() {
    local prefix=$1
    [ -d "$prefix/licenses" ] && return
    mkdir -p "$prefix/licenses"
    tar -xf "$(source_archive qt6-base)" -C "$prefix/licenses" --strip-components=2 --wildcards '*/LICENSES/*'
}
