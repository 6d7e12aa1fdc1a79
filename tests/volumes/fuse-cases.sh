#!/usr/bin/env bash
# The unlock on NTFS through ntfs-3g and on exFAT through exfat-fuse. The images are made on the
# host (mkntfs, mkfs.exfat); one user-mode Linux boot mounts them with the FUSE drivers, fills them,
# sets the NTFS attributes through system.ntfs_attrib_be (setfattr), runs `vantrel unlock` on every
# case and looks at what is left; afterwards the images are checked offline (ntfsfix -n,
# fsck.exfat -n).
#
#   tests/volumes/fuse-cases.sh VANTREL WORKDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/rig-checks.sh"
vantrel=$(realpath "$1")
work=$(realpath -m "$2")

for tool in mkntfs ntfs-3g ntfsfix mkfs.exfat fsck.exfat mount.exfat-fuse setfattr getfattr; do
    command -v "$tool" >/dev/null || { echo "fuse-cases: $tool is missing (install ntfs-3g, exfatprogs, exfat-fuse and attr)" >&2; exit 1; }
done
rm -rf "$work"
mkdir -p "$work"

truncate -s 24M "$work/ntfs.img"
mkntfs -F -Q -q -L VANTREL "$work/ntfs.img" 2>/dev/null
truncate -s 24M "$work/exfat.img"
mkfs.exfat -L VANTREL "$work/exfat.img" >/dev/null

# The guest script: a few helpers, then one block per case. A case prints "CASE id", the unlock's
# output, "EXIT id status", then "LEFT id <names left in the case folder>" and "ATTR id <path>
# <attributes>" for the files that must keep theirs.
guest="$work/guest.sh"
cat > "$guest" <<GUEST
set -u
vantrel=$(printf %q "$vantrel")
export QT_QPA_PLATFORM=offscreen
GUEST
cat >> "$guest" <<'GUEST'
attr() { getfattr --only-values -n system.ntfs_attrib_be "$1" 2>/dev/null | od -An -tx1 | tr -d ' \n'; }
setattr() { setfattr -n system.ntfs_attrib_be -v "$2" "$1"; }
unlock() {     # unlock ID FOLDER
    echo "CASE $1"
    VANTREL_DRIVES="E=$2:2" "$vantrel" unlock E: 2>&1
    echo "EXIT $1 $?"
    echo "LEFT $1 $(cd "$2" && ls -A | grep -i '^autorun\.inf$' | tr '\n' ' ')"
}
mkdir -p /mnt/ntfs /mnt/exfat
ntfs-3g /dev/ubda /mnt/ntfs || echo "MOUNT ntfs failed"
mount.exfat-fuse /dev/ubdb /mnt/exfat || echo "MOUNT exfat failed"

# NTFS: the eight combinations of read-only, hidden and system (archive kept on), 8.3 and long names.
for bits in 0 1 2 3 4 5 6 7; do
    folder=/mnt/ntfs/a$bits
    mkdir "$folder"
    if [ $((bits % 2)) -eq 0 ]; then name=AUTORUN.INF; else name=Autorun.Inf; fi
    printf '[autorun]\r\nopen=case%s.exe\r\n' "$bits" > "$folder/$name"
    setattr "$folder/$name" "$(printf '0x%08x' $((bits | 32)))"
    printf 'kept by case %s' "$bits" > "$folder/keep.txt"
    setattr "$folder/keep.txt" 0x00000027
    echo "ATTR ntfs-a$bits before $(attr "$folder/$name")"
    unlock "ntfs-a$bits" "$folder"
    echo "ATTR ntfs-a$bits keep.txt $(attr "$folder/keep.txt") $(cat "$folder/keep.txt")"
done

# NTFS tells case apart under ntfs-3g: both spellings go in one press.
mkdir /mnt/ntfs/variants
for name in autorun.inf AUTORUN.INF; do
    echo x > "/mnt/ntfs/variants/$name"
    setattr "/mnt/ntfs/variants/$name" 0x00000027
done
unlock ntfs-variants /mnt/ntfs/variants

# A second name of a read-only, hidden, system file outside the drive: unlinked, the file untouched.
mkdir /mnt/ntfs/linked
echo 'outside the drive' > /mnt/ntfs/outside.txt
setattr /mnt/ntfs/outside.txt 0x00000027
ln /mnt/ntfs/outside.txt /mnt/ntfs/linked/autorun.inf
unlock ntfs-hardlink /mnt/ntfs/linked
echo "ATTR ntfs-hardlink outside.txt $(attr /mnt/ntfs/outside.txt) $(cat /mnt/ntfs/outside.txt)"

# hide_hid_files: hidden files are left out of listings, but found and removed by their exact name.
mkdir /mnt/ntfs/hidden
echo x > /mnt/ntfs/hidden/AUTORUN.INF
setattr /mnt/ntfs/hidden/AUTORUN.INF 0x00000027
umount /mnt/ntfs
ntfs-3g -o hide_hid_files /dev/ubda /mnt/ntfs || echo "MOUNT ntfs hide_hid_files failed"
echo "LISTED ntfs-hidden $(ls -A /mnt/ntfs/hidden | tr '\n' ' ')"
unlock ntfs-hidden /mnt/ntfs/hidden
umount /mnt/ntfs
ntfs-3g /dev/ubda /mnt/ntfs
echo "LEFT ntfs-hidden-remounted $(ls -A /mnt/ntfs/hidden | tr '\n' ' ')"

# exFAT through FUSE: no way to read the attributes; the file goes and the result says so.
printf '[autorun]\r\nopen=x.exe\r\n' > /mnt/exfat/AUTORUN.INF
echo 'kept' > /mnt/exfat/keep.txt
unlock exfat-fuse /mnt/exfat
echo "KEPT exfat $(cat /mnt/exfat/keep.txt)"

echo "CASE drives"
env -u VANTREL_DRIVES "$vantrel" drives 2>&1
echo "EXIT drives $?"

umount /mnt/ntfs || echo "UMOUNT ntfs failed"
umount /mnt/exfat || echo "UMOUNT exfat failed"
GUEST

results="$work/results.txt"
boot_guest fuse-cases "$results" "$guest" "$work/ntfs.img" "$work/exfat.img"

output_of() { awk -v id="$1" '$0 == "CASE " id { on = 1; next } /^(CASE|EXIT|LEFT|ATTR|KEPT|LISTED) / { on = 0 } on' "$results"; }
field() { awk -v tag="$1" -v id="$2" '$1 == tag && $2 == id { $1 = ""; $2 = ""; sub(/^  /, ""); print }' "$results"; }
expect_case() {     # expect_case ID EXIT TEXT...: exits so, says each text, and leaves no autorun.inf
    local id=$1 status=$2
    shift 2
    local said
    said=$(output_of "$id")
    [ "$(field EXIT "$id")" = "$status" ] || { fail "$id: exit $(field EXIT "$id"), expected $status: $said"; return; }
    for text in "$@"; do
        [[ "$said" == *"$text"* ]] || { fail "$id: the output does not say '$text': $said"; return; }
    done
    [ -z "$(field LEFT "$id" | tr -d ' ')" ] || { fail "$id: left $(field LEFT "$id")"; return; }
    echo "ok   $id: $said"
}

grep -q '^MOUNT \|^UMOUNT \|^uml-boot: cannot' "$results" && fail "the guest could not mount or load everything: $(grep '^MOUNT \|^UMOUNT \|^uml-boot: cannot' "$results" | tr '\n' ' ')"

for bits in 0 1 2 3 4 5 6 7; do
    if [ $((bits % 2)) -eq 0 ]; then name=AUTORUN.INF; else name=Autorun.Inf; fi
    [ "$(field ATTR "ntfs-a$bits" | head -n 1)" = "before $(printf '%08x' $((bits | 32)))" ] \
        || fail "ntfs-a$bits: the attributes were not set up: $(field ATTR "ntfs-a$bits" | head -n 1)"
    expect_case "ntfs-a$bits" 0 "Removed E:\\$name from drive E:\\ (/mnt/ntfs/a$bits)."
    [ "$(field ATTR "ntfs-a$bits" | tail -n 1)" = "keep.txt 00000027 kept by case $bits" ] \
        || fail "ntfs-a$bits: keep.txt changed: $(field ATTR "ntfs-a$bits" | tail -n 1)"
done
expect_case ntfs-variants 0 'Removed E:\AUTORUN.INF from drive E:\ (/mnt/ntfs/variants).' \
    'Removed E:\autorun.inf from drive E:\ (/mnt/ntfs/variants).'
expect_case ntfs-hardlink 0 'Removed E:\autorun.inf from drive E:\ (/mnt/ntfs/linked); it had 2 hard links'
[ "$(field ATTR ntfs-hardlink)" = "outside.txt 00000027 outside the drive" ] \
    || fail "ntfs-hardlink: the file outside changed: $(field ATTR ntfs-hardlink)"
[ -z "$(field LISTED ntfs-hidden | tr -d ' ')" ] || fail "ntfs-hidden: hide_hid_files did not hide: $(field LISTED ntfs-hidden)"
expect_case ntfs-hidden 0 'Removed E:\AUTORUN.INF from drive E:\ (/mnt/ntfs/hidden).'
[ -z "$(field LEFT ntfs-hidden-remounted | tr -d ' ')" ] || fail "ntfs-hidden: still there: $(field LEFT ntfs-hidden-remounted)"
expect_case exfat-fuse 0 'Removed E:\AUTORUN.INF from drive E:\ (/mnt/exfat) without clearing its attributes: this volume (exfat-fuse) gives no way to read them.'
[ "$(field KEPT exfat)" = kept ] || fail "exfat: keep.txt changed: $(field KEPT exfat)"

said=$(output_of drives)
for expected in "/mnt/ntfs|ntfs-3g" "/mnt/exfat|exfat-fuse"; do
    awk -F'\t' -v folder="${expected%%|*}" -v volume="${expected#*|}" '$3 == folder && $4 == volume { found = 1 } END { exit !found }' <<<"$said" \
        || fail "drives: no line for ${expected%%|*} with '${expected#*|}': $said"
done
[ "$(field EXIT drives)" = 0 ] && echo "ok   drives: $(tr '\n' ' ' <<<"$said")"

check=$(ntfsfix -n "$work/ntfs.img" 2>&1) || fail "ntfs: ntfsfix -n: $check"
check=$(fsck.exfat -n "$work/exfat.img" 2>&1) || fail "exfat: fsck.exfat -n: $check"

echo "fuse-cases: boot ${boot_seconds} s, all ${SECONDS} s"
if [ "$failures" -ne 0 ]; then
    echo "fuse-cases: FAILED ($failures)"
    exit 1
fi
echo "fuse-cases: passed"
