# Builds the shortcut reader liblnk and the input/output library libbfio it reads through, static,
# for x86_64-w64-mingw32, from Debian's sources, into one prefix under the cache, keyed by versions
# and options, and reuses it when present. As in Debian's own build, liblnk takes the libbfio built
# here (the one Vantrel's reader hands its own handle to) and its bundled copies of the other libyal
# libraries, of which Debian packages none that liblnk finds.

liblnk_options=(
    --host=x86_64-w64-mingw32 --enable-static --disable-shared
    # The Windows side of libyal's file and locale code; no translations.
    --enable-winapi --disable-nls
    # No locks: Vantrel gives each shortcut a liblnk file and a libbfio handle of its own, shared
    # with no other thread. (libcthreads of this age includes <Synchapi.h>, which MinGW-w64 spells
    # synchapi.h.)
    --disable-multi-threading-support
)
liblnk_cflags="-O2"

liblnk_prefix() {
    local key
    key=$(printf '%s\n' "${source_versions[libbfio]}" "${source_versions[liblnk]}" "${liblnk_options[@]}" \
        "$liblnk_cflags" "$(x86_64-w64-mingw32-gcc-posix -dumpfullversion)" | sha256sum | cut -c1-12)
    echo "$cache/liblnk-${source_versions[liblnk]%-*}-libbfio-${source_versions[libbfio]%-*}-mingw64-static-$key"
}

# Configures, builds and installs one libyal package into the prefix; its log goes to the cache.
liblnk_autotools() {
    local package=$1 prefix=$2 source log="$cache/work/$1.log"
    shift 2
    source=$(unpack_source "$package")
    # pkg-config sees only the prefix: nothing of the machine's own Linux libraries is taken.
    (cd "$source" && PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH="" \
        CC=x86_64-w64-mingw32-gcc-posix CFLAGS="$liblnk_cflags" \
        ./configure --prefix="$prefix" "${liblnk_options[@]}" "$@" &&
        make -j"$jobs" && make install) >"$log" 2>&1 ||
        { tail -n 30 "$log" >&2; exit 1; }
    echo "$source"
}

build_liblnk() {
    local prefix source
    prefix=$(liblnk_prefix)
    if [ -f "$prefix/.complete" ]; then
        echo "windows: reusing liblnk and libbfio in $prefix"
        return
    fi
    echo "windows: building liblnk and libbfio for Windows into $prefix (about 220 CPU-seconds)"
    rm -rf "$prefix"
    mkdir -p "$prefix/licenses"
    source=$(liblnk_autotools libbfio "$prefix")
    cp "$source/COPYING" "$prefix/licenses/libbfio-LGPL-3.0-or-later.txt"
    rm -rf "$source"
    source=$(liblnk_autotools liblnk "$prefix" --with-libbfio="$prefix" --disable-python)
    # A liblnk with its own bundled libbfio would take handles of another layout than ours.
    grep -q "^ *libbfio support: *yes" "$cache/work/liblnk.log" ||
        { echo "windows: liblnk did not take the libbfio built here" >&2; exit 1; }
    cp "$source/COPYING" "$prefix/licenses/liblnk-LGPL-3.0-or-later.txt"
    # The LGPL is a set of permissions added to the GPL, whose text goes with it.
    cp /usr/share/common-licenses/GPL-3 "$prefix/licenses/GPL-3.0.txt"
    rm -rf "$source"
    touch "$prefix/.complete"
}
