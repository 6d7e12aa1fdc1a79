# Fetches Debian 12 source packages through apt without touching the machine's apt configuration:
# a private source list, state and cache under the build cache. apt checks every file against the
# signed index; the archive's own hash is then checked against the one pinned here, so a changed
# upload is noticed instead of built.

# package=version and the SHA-256 of its upstream archive.
declare -A source_versions=(
    [qt6-base]=6.4.2+dfsg-10
    [libbfio]=20170123-6
    [liblnk]=20181227-1.1
    [googletest]=1.12.1-0.2
)
declare -A source_hashes=(
    [qt6-base]=4f14b89a9463a540fd84a6718b8519a2297119b454ef547721015a9e9019ae9e
    [libbfio]=d45eaa2c7bc5d75905bbd1d04f9730e17bb4b638417343db1af410f3b17a15dd
    [liblnk]=f2b754059d8726ffff33307a0fae8ba44f35f7380aa625951d890f7d8ada5827
    [googletest]=81964fe578e9bd7c94dfdb09c8e4d6e6759e19967e397dbea48d1c10e45d0df2
)

apt_private() {
    local state="$cache/apt"
    mkdir -p "$state/lists/partial" "$state/archives/partial"
    [ -f "$state/sources.list" ] || echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" >"$state/sources.list"
    apt-get -q -o Dir::Etc::SourceList="$state/sources.list" -o Dir::Etc::SourceParts=/nonexistent \
        -o Dir::State="$state" -o Dir::State::Status=/var/lib/dpkg/status -o Dir::Cache="$state" \
        -o Debug::NoLocking=true "$@"
}

# Prints the path of the package's upstream archive, fetching it when the cache does not hold it.
source_archive() {
    local package=$1 version=${source_versions[$1]} folder="$cache/sources"
    local upstream=${version%-*}
    local archive
    mkdir -p "$folder"
    archive=$(ls "$folder/${package}_${upstream}.orig.tar."* 2>/dev/null | head -n 1 || true)
    if [ -z "$archive" ]; then
        if [ ! -f "$cache/apt/updated" ]; then
            apt_private update >&2 && touch "$cache/apt/updated"
        fi
        (cd "$folder" && apt_private source --download-only "$package=$version" >&2)
        archive=$(ls "$folder/${package}_${upstream}.orig.tar."* | head -n 1)
    fi
    echo "${source_hashes[$package]}  $archive" | sha256sum -c --quiet - >&2 ||
        { echo "windows: $archive is not the archive this build was written for" >&2; exit 1; }
    echo "$archive"
}

# Unpacks a package's upstream archive into a fresh folder and prints the folder.
unpack_source() {
    local archive target="$cache/work/$1"
    archive=$(source_archive "$1")
    rm -rf "$target" && mkdir -p "$target"
    tar -xf "$archive" -C "$target" --strip-components=1
    echo "$target"
}
