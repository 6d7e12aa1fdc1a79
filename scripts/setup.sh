#!/usr/bin/env bash
# Installs the Debian 12 packages Vantrel builds and tests with, skipping those already present.
# `scripts/setup.sh package` adds what scripts/package.sh needs to make and check the .deb,
# `scripts/setup.sh windows` what scripts/windows.sh needs to build for Windows and test under Wine.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-qpa-plugins
    libgtest-dev libgmock-dev libbenchmark-dev
    # Whole-process timing and peak memory for bench/startup.sh.
    hyperfine time jq
    # Kills a repair and an undo at each of their system calls (tests/repair/killed-at-every-call.sh).
    strace
    liblnk-dev libbfio-dev
    # ClamAV's engine, which scans the payloads inspection finds with a signature database.
    libclamav-dev
    # The watch's tests run their own system-like and session buses.
    dbus-daemon
    fonts-dejavu-core
    # The Tahoma the captions were laid out for, and Qt's own translations for message boxes.
    fonts-wine qt6-translations-l10n
    # The man page (scdoc) and the validators of the desktop entry and the AppStream metainfo.
    scdoc appstream desktop-file-utils
    # Real volumes for tests/volumes: a user-mode Linux kernel with its modules, FAT, NTFS and
    # exFAT tools and drivers, and what the guest needs to load modules and set NTFS attributes.
    user-mode-linux kmod dosfstools mtools ntfs-3g exfat-fuse exfatprogs fuse3 attr
)
if [ "${1:-}" = package ]; then
    packages+=(dpkg-dev lintian)
fi
if [ "${1:-}" = windows ]; then
    # The MinGW-w64 compilers with POSIX threads, Wine to run what they build, and zip for the zip.
    # ImageMagick compares the two builds' pixels. liblnk and libbfio build with their own
    # configure scripts, which run make and libtool's use of file.
    packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64 zip xz-utils imagemagick make file)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "setup: run as root or install sudo (missing: ${missing[*]})" >&2; exit 1; }
    sudo="sudo"
fi
echo "setup: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
