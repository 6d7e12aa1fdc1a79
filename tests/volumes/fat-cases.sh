#!/usr/bin/env bash
# The unlock on the kernel's own FAT driver. FAT32 images are made and filled with dosfstools and
# mtools on the host, without mounting; one user-mode Linux boot mounts them with the options a
# user meets (default, sys_immutable, read-only, uid= of a normal user), runs `vantrel unlock` on
# every case and the file-service tests of tests_volumes; afterwards every image is checked
# offline: the entries and attributes (mattrib), the other files' bytes (mtype) and fsck.fat -n.
#
#   tests/volumes/fat-cases.sh VANTREL TESTS_VOLUMES WORKDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/rig-checks.sh"
vantrel=$(realpath "$1")
tests_volumes=$(realpath "$2")
work=$(realpath -m "$3")
export MTOOLS_SKIP_CHECK=1 MTOOLS_NO_VFAT=0

for tool in mkfs.fat mcopy mattrib mmd mtype fsck.fat; do
    command -v "$tool" >/dev/null || { echo "fat-cases: $tool is missing (install dosfstools and mtools)" >&2; exit 1; }
done

rm -rf "$work"
mkdir -p "$work/files"
started=$(date +%s)

# --- The images -------------------------------------------------------------------------------
# Every case is a folder that a drive letter points at ("root" is the volume's own root). The
# autorun.inf of case aN carries the attributes of N's bits: 1 read-only, 2 hidden, 4 system;
# even cases use the 8.3 name AUTORUN.INF, odd ones the long name Autorun.Inf. Each case folder
# also holds files that must come through untouched.
autorun_name() { if [ $(($1 % 2)) -eq 0 ]; then echo AUTORUN.INF; else echo Autorun.Inf; fi; }
attribute_flags() {
    local bits=$1 flags=()
    [ $((bits & 1)) -ne 0 ] && flags+=(+r)
    [ $((bits & 2)) -ne 0 ] && flags+=(+h)
    [ $((bits & 4)) -ne 0 ] && flags+=(+s)
    echo "${flags[@]:-}"
}

put() {     # put IMAGE TARGET CONTENT [ATTRIBUTE FLAGS...]
    local image=$1 target=$2 content=$3
    shift 3
    local source="$work/files/${target//\//_}"
    printf '%s' "$content" > "$source"
    mcopy -o -i "$image" "$source" "::$target"
    [ $# -eq 0 ] || mattrib -i "$image" "$@" "::$target"
}

make_image() {     # make_image NAME
    local image="$work/$1.img"
    mkfs.fat -F 32 -n VANTREL -C "$image" 40960 >/dev/null
    head -c 200000 /dev/urandom > "$work/files/$1-data.bin"
    mcopy -i "$image" "$work/files/$1-data.bin" ::DATA.BIN
    echo "$image"
}

unlock_layout() {     # the cases of a mount that should succeed: root, a0..a7, and a folder
    local image=$1
    put "$image" AUTORUN.INF $'[autorun]\r\nopen=root.exe\r\n' +r +h +s
    put "$image" IO.SYS "system file of the root" +r +h +s
    for bits in 0 1 2 3 4 5 6 7; do
        mmd -i "$image" "::a$bits"
        # shellcheck disable=SC2046
        put "$image" "a$bits/$(autorun_name "$bits")" $'[autorun]\r\nopen=case'"$bits"$'.exe\r\n' $(attribute_flags "$bits")
        put "$image" "a$bits/keep.txt" "kept by case $bits"
        put "$image" "a$bits/KEEP.SYS" "kept with its attributes, case $bits" +r +h +s
    done
    mmd -i "$image" ::d0 ::d0/AUTORUN.INF
    mattrib -i "$image" +h +s ::d0/AUTORUN.INF
    put "$image" d0/AUTORUN.INF/inside.txt "inside a folder named autorun.inf"
}

default_image=$(make_image default)
unlock_layout "$default_image"
immutable_image=$(make_image immutable)
unlock_layout "$immutable_image"
readonly_image=$(make_image readonly)
put "$readonly_image" AUTORUN.INF $'[autorun]\r\nopen=ro.exe\r\n' +r +h +s
owner_image=$(make_image owner)
for folder in mine theirs; do
    mmd -i "$owner_image" "::$folder"
    put "$owner_image" "$folder/AUTORUN.INF" $'[autorun]\r\nopen=user.exe\r\n' +r +h +s
    put "$owner_image" "$folder/keep.txt" "kept in $folder"
done

# --- The cases --------------------------------------------------------------------------------
# id | image | folder on it ("." the root) | run as uid | exit | text the output holds | entry gone
cases=(
    "default-root|default|.|0|0|Removed E:\\AUTORUN.INF|::/AUTORUN.INF"
    "immutable-root|immutable|.|0|0|Removed E:\\AUTORUN.INF|::/AUTORUN.INF"
)
for mount in default immutable; do
    for bits in 0 1 2 3 4 5 6 7; do
        name=$(autorun_name "$bits")
        cases+=("$mount-a$bits|$mount|a$bits|0|0|Removed E:\\$name|::/a$bits/$name")
    done
    cases+=("$mount-folder|$mount|d0|0|1|E:\\autorun.inf is a folder, not a file; left as it is|-")
done
cases+=(
    "readonly-mount|readonly|.|0|1|read-only|-"
    "owner-user|owner|mine|1000|0|Removed E:\\AUTORUN.INF|::/mine/AUTORUN.INF"
    "other-user|owner|theirs|1001|1|cannot clear the attributes of E:\\AUTORUN.INF|-"
)

# The mounts, in the order of the images given to the guest (/dev/ubda, /dev/ubdb, ...).
images=("$default_image" "$immutable_image" "$readonly_image" "$owner_image")
mounts=("default|" "immutable|sys_immutable" "readonly|ro" "owner|uid=1000,gid=1000")

# Keep the listings of before, and a copy of the read-only image to prove it was not written.
for image in "${images[@]}"; do
    mattrib -/ -i "$image" :: > "${image%.img}.before"
done
cp "$readonly_image" "$work/readonly.copy"

guest="$work/guest.sh"
{
    echo 'set -u'
    printf 'vantrel=%q\ntests_volumes=%q\n' "$vantrel" "$tests_volumes"
    echo 'export QT_QPA_PLATFORM=offscreen'
    letters=(a b c d e f g h)
    for i in "${!mounts[@]}"; do
        IFS='|' read -r name options <<<"${mounts[$i]}"
        echo "mkdir -p /mnt/$name"
        echo "mount -t vfat ${options:+-o $options} /dev/ubd${letters[$i]} /mnt/$name || echo 'MOUNT $name failed'"
    done
    for entry in "${cases[@]}"; do
        IFS='|' read -r id image folder user _ <<<"$entry"
        echo "echo 'CASE $id'"
        echo "VANTREL_DRIVES='E=/mnt/$image/$folder:2' setpriv --reuid=$user --regid=$user --clear-groups \"\$vantrel\" unlock E: 2>&1"
        echo "echo \"EXIT $id \$?\""
    done
    # The drive list of the guest: its volumes under /mnt with their file systems and options.
    echo "echo 'CASE drives'"
    echo "env -u VANTREL_DRIVES \"\$vantrel\" drives 2>&1"
    echo "echo \"EXIT drives \$?\""
    # The file services themselves, on a folder of each writable mount.
    for mount in default immutable; do
        echo "mkdir /mnt/$mount/services"
        echo "echo 'CASE services-$mount'"
        echo "VANTREL_VOLUME=/mnt/$mount/services \"\$tests_volumes\" --gtest_brief=1 2>&1 | tail -n 30"
        echo "echo \"EXIT services-$mount \${PIPESTATUS[0]}\""
        echo "rm -rf /mnt/$mount/services"
    done
    for i in "${!mounts[@]}"; do
        IFS='|' read -r name _ <<<"${mounts[$i]}"
        echo "umount /mnt/$name || echo 'UMOUNT $name failed'"
    done
} > "$guest"

results="$work/results.txt"
boot_guest fat-cases "$results" "$guest" "${images[@]}"

# --- The checks -------------------------------------------------------------------------------
output_of() {     # what the guest printed for one case
    awk -v id="$1" '$0 == "CASE " id { on = 1; next } /^CASE / || /^EXIT / { on = 0 } on' "$results"
}
exit_of() {
    awk -v id="$1" '$1 == "EXIT" && $2 == id { print $3 }' "$results"
}

grep -q '^MOUNT \|^UMOUNT \|^uml-boot: cannot' "$results" && fail "the guest could not mount or load everything: $(grep '^MOUNT \|^UMOUNT \|^uml-boot: cannot' "$results" | tr '\n' ' ')"

declare -A gone
for entry in "${cases[@]}"; do
    IFS='|' read -r id image folder user status text entry_gone <<<"$entry"
    said=$(output_of "$id")
    got=$(exit_of "$id")
    if [ "$got" != "$status" ]; then
        fail "$id: exit ${got:-none}, expected $status: $said"
    elif [[ "$said" != *"$text"* ]]; then
        fail "$id: the output does not say '$text': $said"
    else
        echo "ok   $id: $said"
    fi
    [ "$entry_gone" = - ] || gone[$image]+="$entry_gone"$'\n'
done

for mount in default immutable; do
    got=$(exit_of "services-$mount")
    if [ "$got" = 0 ]; then
        echo "ok   services-$mount: $(output_of "services-$mount" | grep 'PASSED' || true)"
    else
        fail "services-$mount: tests_volumes exit ${got:-none}: $(output_of "services-$mount")"
    fi
done

said=$(output_of drives)
for expected in "/mnt/default|vfat" "/mnt/immutable|vfat sys_immutable" "/mnt/readonly|vfat ro" "/mnt/owner|vfat"; do
    awk -F'\t' -v folder="${expected%%|*}" -v volume="${expected#*|}" '$3 == folder && $4 == volume { found = 1 } END { exit !found }' <<<"$said" \
        || fail "drives: no line for ${expected%%|*} with '${expected#*|}': $said"
done
[ "$(exit_of drives)" = 0 ] && echo "ok   drives: $(tr '\n' ' ' <<<"$said")"

for image in "${images[@]}"; do
    name=$(basename "${image%.img}")
    mattrib -/ -i "$image" :: > "${image%.img}.after"
    # What is left is what was there before, less the entries the unlock removed.
    expected="${image%.img}.expected"
    cp "${image%.img}.before" "$expected"
    while IFS= read -r path; do
        [ -n "$path" ] || continue
        grep -v -x -F -e "$(grep -F -e " $path" "$expected" | head -n 1)" "$expected" > "$expected.tmp" || true
        mv "$expected.tmp" "$expected"
    done <<<"${gone[$name]:-}"
    diff -u "$expected" "${image%.img}.after" >/dev/null \
        || fail "$name: entries or attributes changed beyond the removed autorun.inf: $(diff "$expected" "${image%.img}.after" | tr '\n' ' ')"
    # Every other file reads back byte for byte.
    for source in "$work/files/"*; do
        base=$(basename "$source")
        case "$base" in
        "$name-data.bin") target=::/DATA.BIN ;;
        *-data.bin | *.img | *AUTORUN.INF* | *Autorun.Inf) continue ;;
        *) target="::/${base//_//}" ;;
        esac
        grep -q -F " ${target}" "${image%.img}.after" || continue
        mtype -i "$image" "$target" | cmp -s - "$source" || fail "$name: $target changed"
    done
    check=$(fsck.fat -n "$image" 2>&1) || fail "$name: fsck.fat -n: $check"
    if grep -qi 'dirty\|differ\|free cluster' <<<"$check"; then fail "$name: fsck.fat -n: $check"; fi
done
cmp -s "$readonly_image" "$work/readonly.copy" || fail "readonly: the image of the read-only mount was written"

echo "fat-cases: ${#cases[@]} unlock cases, boot ${boot_seconds} s, all ${SECONDS} s (started $started)"
if [ "$failures" -ne 0 ]; then
    echo "fat-cases: FAILED ($failures)"
    exit 1
fi
echo "fat-cases: passed"
