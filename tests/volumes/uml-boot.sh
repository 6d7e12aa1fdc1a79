#!/usr/bin/env bash
# Boots user-mode Linux once, with the host's file system as its root (hostfs) and block images as
# its disks, runs one shell script inside as root, and leaves what it printed in a results file.
#
#   tests/volumes/uml-boot.sh [--timeout SECONDS] [--modules "name ..."] RESULTS SCRIPT [IMAGE...]
#
# Inside the guest:
# - the images are /dev/ubda, /dev/ubdb, ... in the order given, read-write;
# - /mnt is an empty tmpfs for mount points (the host's /mnt is not touched);
# - the modules nls_cp437, nls_iso8859-1, fat, vfat and fuse are loaded from the guest kernel's own
#   folder /usr/lib/uml/modules/$(uname -r) (--modules replaces that list);
# - SCRIPT runs under bash in the caller's working directory, with every exported RIG_* variable
#   of the caller; its standard output and error go to RESULTS.
# The last line of RESULTS is "uml-boot: script exit N".
#
# Exit status: the script's own, or 90 when the guest cannot be started here (the reason is on
# standard error), or 91 when the guest did not finish within the timeout (default 300 s). A rig
# that cannot boot fails; it never passes by skipping.
set -euo pipefail

timeout_seconds=300
modules="nls_cp437 nls_iso8859-1 fat vfat fuse"
while [ $# -gt 0 ]; do
    case "$1" in
    --timeout) timeout_seconds=$2; shift 2 ;;
    --modules) modules=$2; shift 2 ;;
    *) break ;;
    esac
done
if [ $# -lt 2 ]; then
    echo "usage: uml-boot.sh [--timeout SECONDS] [--modules \"name ...\"] RESULTS SCRIPT [IMAGE...]" >&2
    exit 2
fi
results=$(realpath -m "$1")
script=$(realpath "$2")
shift 2

cannot_boot() {
    echo "uml-boot: user-mode Linux cannot run here: $*" >&2
    exit 90
}

kernel=$(command -v linux.uml || command -v linux || true)
[ -n "$kernel" ] || cannot_boot "no linux.uml (install the package user-mode-linux)"
command -v insmod >/dev/null || cannot_boot "no insmod (install the package kmod)"
# The guest's memory is a file that must be mapped executable, in /dev/shm when that has room for
# it (a container's is often 64 MB), else in $TMPDIR or /tmp.
memory_mb=192
room_kb() { df -Pk "$1" 2>/dev/null | awk 'NR == 2 { print $4 }'; }
shm=/dev/shm
if ! [ -d "$shm" ] || ! [ -w "$shm" ] || [ "$(room_kb "$shm" || echo 0)" -lt $(((memory_mb + 64) * 1024)) ]; then
    shm=${TMPDIR:-/tmp}
fi
[ -d "$shm" ] && [ -w "$shm" ] || cannot_boot "neither /dev/shm nor ${TMPDIR:-/tmp} is a writable folder for the guest's memory"
[ "$(room_kb "$shm" || echo 0)" -ge $(((memory_mb + 64) * 1024)) ] \
    || cannot_boot "$shm has less than $((memory_mb + 64)) MB free for the guest's memory"
ls -d /usr/lib/uml/modules/*/kernel/fs/fat >/dev/null 2>&1 \
    || cannot_boot "no kernel modules under /usr/lib/uml/modules (the user-mode-linux package is incomplete)"

work=$(mktemp -d "${TMPDIR:-/tmp}/uml-boot.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$(dirname "$results")"
: > "$results"

# Everything the guest needs is written out here, on the host, with absolute paths.
{
    echo '#!/bin/bash'
    echo 'export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8'
    export -p | grep -E '^declare -x RIG_[A-Za-z0-9_]*=' || true
    printf 'results=%q\nscript=%q\nworkdir=%q\nmodules=%q\n' "$results" "$script" "$PWD" "$modules"
    cat <<'GUEST'
exec >>"$results" 2>&1
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t tmpfs -o mode=0755 tmpfs /mnt
grep -q ' /dev devtmpfs ' /proc/mounts || mount -t devtmpfs devtmpfs /dev
folder=/usr/lib/uml/modules/$(uname -r)
for name in $modules; do
    file=$(find "$folder" -name "$name.ko*" | head -n 1)
    if [ -z "$file" ] || ! insmod "$file"; then
        echo "uml-boot: cannot load the module $name from $folder"
    fi
done
[ -e /dev/fuse ] || mknod -m 0666 /dev/fuse c 10 229 2>/dev/null || true
cd "$workdir"
bash "$script"
status=$?
sync
echo "uml-boot: script exit $status"
sync
exec >/dev/null 2>&1
poweroff -f
GUEST
} > "$work/init"
chmod 0755 "$work/init"

disks=()
index=0
for image in "$@"; do
    disks+=("ubd$index=$(realpath "$image")")
    index=$((index + 1))
done

set +e
TMPDIR=$shm timeout --kill-after=10 "$timeout_seconds" "$kernel" quiet mem=${memory_mb}M \
    umid="vt$$" uml_dir="$work" root=/dev/root rootfstype=hostfs rootflags=/ rw \
    "${disks[@]}" init="$work/init" con=null con0=null,fd:1 >"$work/console" 2>&1 </dev/null
kernel_status=$?
set -e

last=$(tail -n 1 "$results" 2>/dev/null || true)
if [[ "$last" =~ ^uml-boot:\ script\ exit\ ([0-9]+)$ ]]; then
    exit "${BASH_REMATCH[1]}"
fi
if [ "$kernel_status" -eq 124 ] || [ "$kernel_status" -eq 137 ]; then
    echo "uml-boot: the guest did not finish within ${timeout_seconds} s; its console ended with:" >&2
    tail -n 20 "$work/console" >&2
    exit 91
fi
echo "uml-boot: the guest stopped (status $kernel_status) before the script finished; its console ended with:" >&2
tail -n 20 "$work/console" >&2
exit 90
