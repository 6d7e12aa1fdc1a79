#!/usr/bin/env bash
# inspect, repair and undo on NTFS volumes served by ntfs-3g, the sticks of stick-descriptions.sh
# that the FAT rig builds too:
#
#   tests/volumes/repair-ntfs.sh VANTREL GEN_SHORTCUT WORKDIR
#
# Each stick is a sparse image made by mkntfs, mounted by ntfs-3g in a mount namespace of this
# script's own (so no other program sees the mounts, and the machine's own mounts do not matter)
# and filled through the mount, its attributes set through system.ntfs_attrib_be. For the checks it
# is mounted as a desktop mounts a user's NTFS stick (uid=, gid= of the user and windows_names), and
# vantrel runs as that user (uid 1000). Every step is compared with a listing of names, attributes,
# bytes and times read from a read-only mount, and ntfsfix -n checks the volume after each unmount.
# Exit status 0 when every check passed, 77 when this machine cannot mount NTFS here (not root,
# no mount namespace, no FUSE or no ntfs-3g), 1 otherwise.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export PATH=$PATH:/usr/sbin:/sbin
# The verdicts are the chain's and the content's alone: no signature database of the machine.
export VANTREL_CLAMAV_DB=/nonexistent/vantrel-rig-signatures

skip() {
    echo "repair-ntfs: skipped: $*"
    exit 77
}
if [ -z "${RIG_PRIVATE_MOUNTS:-}" ]; then
    [ "$(id -u)" -eq 0 ] || skip "mounting needs root"
    for tool in mkntfs ntfs-3g ntfsfix setfattr getfattr unshare setpriv; do
        command -v "$tool" >/dev/null || skip "$tool is missing (install ntfs-3g, attr and util-linux)"
    done
    [ -c /dev/fuse ] || skip "there is no /dev/fuse"
    unshare -m --propagation private true 2>/dev/null || skip "no mount namespace of our own can be made here"
    RIG_PRIVATE_MOUNTS=1 exec unshare -m --propagation private "$0" "$@"
fi

vantrel=$(realpath "$1")
gen_shortcut=$(realpath "$2")
work=$(realpath -m "$3")
rm -rf "$work"
mkdir -p "$work/files" "$work/mnt"
cd "$work"
mnt=$work/mnt
owner=1000
started=$(date +%s)

# --- The sticks ---------------------------------------------------------------------------------
. "$here/stick-descriptions.sh"
. "$here/repair-cut.sh"

# The NTFS attributes of a path as a number, or -1.
ntfs_attrib() {
    local hex
    hex=$(getfattr -h --only-values -n system.ntfs_attrib_be -- "$1" 2>/dev/null | od -An -tx1 | tr -d ' \n') || true
    if [ -n "$hex" ]; then echo $((16#$hex)); else echo -1; fi
}
# The letters inspect shows for them: read-only, hidden, system, folder, archive.
attrib_letters() {
    local bits=$1 letters="" i flag
    [ "$bits" -ge 0 ] || { echo "?????"; return; }
    for i in 0 1 2 3 4; do
        flag=$(((bits >> (i < 3 ? i : i + 1)) & 1))
        if [ "$flag" -eq 1 ]; then letters+=${attrib_names:i:1}; else letters+=-; fi
    done
    echo "$letters"
}
attrib_names=RHSDA

# The NTFS back end of the stick descriptions: a sparse image, filled through an ntfs-3g mount.
stick_begin() {
    stick_image=$work/$1.ntfs
    truncate -s "$3K" "$stick_image"
    mkntfs -F -f -Q -q -L "$2" "$stick_image" >/dev/null 2>&1
    ntfs-3g "$stick_image" "$mnt"
}
stick_mkdir() { local path; for path; do mkdir -- "$mnt/$path"; done; }
stick_copy() { cp -- "files/$1" "$mnt/$2"; }
stick_attrib() {
    local bits=0 path now
    [[ $1 == *r* ]] && bits=$((bits | 1))
    [[ $1 == *h* ]] && bits=$((bits | 2))
    [[ $1 == *s* ]] && bits=$((bits | 4))
    [[ $1 == *i* ]] && bits=$((bits | 0x2000))
    shift
    for path; do
        now=$(ntfs_attrib "$mnt/$path")
        setfattr -n system.ntfs_attrib_be -v "$(printf '0x%08x' $((now | bits)))" -- "$mnt/$path"
    done
}
stick_end() { umount "$mnt"; }

stick_every
built=$(date +%s)

# --- The checks ---------------------------------------------------------------------------------
set +e
. "$here/stick-checks.sh"
owner_env=(setpriv "--reuid=$owner" "--regid=$owner" --clear-groups env HOME=/tmp XDG_RUNTIME_DIR=/tmp)
as_owner() {
    "${owner_env[@]}" "$@"
}
mount_stick() {    # image [extra options]
    ntfs-3g -o "uid=$owner,gid=$owner,windows_names${2:+,$2}" "$1" "$mnt" || fail "mount $1"
}
# Every entry with its attributes (as letters and as the volume keeps them), its bytes' hash (or a
# link's target, never followed) and its modification time, read from a read-only mount. Access
# times are left out: ntfs-3g moves them on every read and listing (relatime), so that inspect's
# own reading changes them, as any program's would.
snapshot_image() {    # image file
    if ntfs-3g -o ro "$1" "$mnt"; then
        (
            cd "$mnt"
            find . -print0 | sort -z | while IFS= read -r -d '' path; do
                local sum=folder bits
                if [ -L "$path" ]; then
                    sum="link to $(readlink -- "$path")"
                elif [ -f "$path" ]; then
                    sum=$(sha256sum < "$path" | cut -c1-16)
                fi
                bits=$(ntfs_attrib "$path")
                printf '%s|%s %#06x|%s|modified %s\n' "$path" "$(attrib_letters "$bits")" "$bits" "$sum" \
                    "$(stat -c %y -- "$path")"
            done
        ) > "$2"
        umount "$mnt"
    else
        echo "the read-only mount failed" > "$2"
    fi
}
unmount_and_check() {    # image what
    umount "$mnt" || fail "umount after $2"
    if ntfsfix -n "$1" > ntfsfix.txt 2>&1; then pass "ntfsfix -n clean after $2"; else fail "ntfsfix -n after $2: $(cat ntfsfix.txt)"; fi
}

# The words stick-checks.sh needs: the stick mounted as a desktop mounts it, vantrel run as its owner,
# and after each run the volume unmounted and checked by ntfsfix.
stick_open() { mount_stick "$work/$1.ntfs"; }
stick_close() { unmount_and_check "$work/$1.ntfs" "$2"; }
vantrel_on() {    # name out verb [arguments]
    local out=$2 verb=$3
    shift 3
    as_owner "$vantrel" "$verb" "$mnt" "$@" > "$out" 2>&1
}
snapshot() { snapshot_image "$work/$1.ntfs" "$2"; }

check_every_stick

# On the shortcut worm's stick: a read-only mount is refused with nothing changed, and a repair cut
# off after its fourth step leaves a journal that undo completes.
mount_stick infected.ntfs ro
as_owner "$vantrel" repair "$mnt" > readonly.txt 2>&1
expect_status 1 $? "repair of a read-only mount"
expect_line readonly.txt 'is read-only \(mounted read-only or write-protected\); nothing was changed' "the read-only mount is reported"
umount "$mnt"
mount_stick infected.ntfs
learn_repair cut-trace.txt
cut_repair cut-trace.txt 4 cut.txt
as_owner "$vantrel" undo "$mnt" --yes > undo-cut.txt 2>&1
expect_status 0 $? "undo of the cut-off repair"
unmount_and_check infected.ntfs "undo of the cut-off repair"
snapshot_image infected.ntfs after-undo-cut.txt
same_listing infected-before.txt after-undo-cut.txt "undo of the cut-off repair"

# Mounted with hide_hid_files, ntfs-3g leaves hidden entries out of every listing: autorun.inf and
# the program the shortcuts name are still found by their names and quarantined, and the report
# says that the user's hidden items cannot be seen on such a mount; undo puts everything back.
mount_stick infected.ntfs hide_hid_files
as_owner "$vantrel" inspect "$mnt" > hiding-inspect.txt 2>&1
expect_status 4 $? "inspect where hidden entries are not listed"
cat hiding-inspect.txt
for item in autorun.inf 'RECYCLER\\S-1-5-21-[-0-9]+\\jwgkvsq\.exe' 'Photos\.lnk'; do
    expect_line hiding-inspect.txt "^MALICIOUS +[-RHSDA]{5} +$item\$" "$item is malicious where hidden entries are not listed"
done
expect_line hiding-inspect.txt "^ +this volume leaves hidden items out of its folder listings \\(ntfs-3g's hide_hid_files" \
    "the report says that hidden items cannot be seen"
as_owner "$vantrel" repair "$mnt" > hiding-repair.txt 2>&1
expect_status 0 $? "repair where hidden entries are not listed"
as_owner "$vantrel" undo "$mnt" --yes > hiding-undo.txt 2>&1
expect_status 0 $? "undo where hidden entries are not listed"
unmount_and_check infected.ntfs "undo where hidden entries are not listed"
snapshot_image infected.ntfs after-undo-hiding.txt
same_listing infected-before.txt after-undo-hiding.txt "undo where hidden entries are not listed"

# --- Links that lead off the stick -----------------------------------------------------------------
# NTFS holds symbolic links (reparse points), which FAT cannot: a hostile stick whose autorun.inf and
# a hidden "folder" its shortcut opens are links to a folder of this machine, and whose user folder
# holds links up and out. inspect, repair and undo read, change and re-time nothing there; the rest
# of the stick is repaired and put back.
# The folder outside is a tmpfs that moves access times on every read (strictatime), so that even a
# look at it shows; its bytes are compared only after its times.
outside=$work/outside
mkdir "$outside"
mount -t tmpfs -o strictatime,size=1M tmpfs "$outside" || fail "mount the folder outside the stick"
printf 'secret\n' > "$outside/victim.txt"
printf '[autorun]\r\nopen=victim.exe\r\n' > "$outside/victim.inf"
chmod 0640 "$outside/victim.txt"
outside_listing() {    # by name, as listing the folder would move its own access time
    stat -c '%n %A %s modified %y accessed %x changed %z' "$outside" "$outside/victim.txt" "$outside/victim.inf"
}
truncate -s 8M links.ntfs
mkntfs -F -f -Q -q -L LINKS links.ntfs >/dev/null 2>&1
ntfs-3g links.ntfs "$mnt"
ln -s "$outside/victim.inf" "$mnt/autorun.inf"
ln -s "$outside" "$mnt/Photos"
mkdir "$mnt/Docs"
cp files/letter.txt "$mnt/Docs/letter.txt"
ln -s ../.. "$mnt/Docs/up"
ln -s "$outside/victim.txt" "$mnt/Docs/victim.txt"
setfattr -h -n system.ntfs_attrib_be -v 0x00000006 "$mnt/Photos"
setfattr -n system.ntfs_attrib_be -v 0x00000016 "$mnt/Docs"
"$gen_shortcut" files/links.lnk --target 'C:\Windows\System32\cmd.exe' --args '/c start victim.exe & start explorer Photos & exit' --show 7
cp files/links.lnk "$mnt/Photos.lnk"
umount "$mnt"
outside_listing > outside-before.txt
snapshot_image links.ntfs links-before.txt
mount_stick links.ntfs
as_owner "$vantrel" inspect "$mnt" > links-inspect.txt 2>&1
expect_status 4 $? "inspect of the stick with links"
cat links-inspect.txt
expect_line links-inspect.txt '^[A-Z]+ +-{5} +autorun\.inf$' "the autorun.inf link is reported"
expect_line links-inspect.txt 'a symbolic link, not a file or folder; not opened' "a link is said to be one and not opened"
expect_line links-inspect.txt '^SUSPICIOUS +-HSD- +Docs$' "the hidden folder beside the links is still judged"
as_owner "$vantrel" repair "$mnt" > links-repair.txt 2>&1
expect_status 0 $? "repair of the stick with links"
cat links-repair.txt
unmount_and_check links.ntfs "repair of the stick with links"
snapshot_image links.ntfs links-after-repair.txt
line=$(entry_of links-after-repair.txt Docs)
if [[ $(cut -d'|' -f2 <<<"$line") == ---D?\ * ]]; then pass "Docs is visible"; else fail "Docs is not visible: $line"; fi
for link in autorun.inf Photos Docs/up Docs/victim.txt; do
    if [ "$(entry_of links-before.txt "$link")" = "$(entry_of links-after-repair.txt "$link")" ]; then
        pass "the link $link is left as it was"
    else
        fail "the link $link changed"
    fi
done
mount_stick links.ntfs
as_owner "$vantrel" undo "$mnt" --yes > links-undo.txt 2>&1
expect_status 0 $? "undo on the stick with links"
unmount_and_check links.ntfs "undo on the stick with links"
snapshot_image links.ntfs links-after-undo.txt
same_listing links-before.txt links-after-undo.txt "undo on the stick with links"
outside_listing > outside-after.txt
if cmp -s outside-before.txt outside-after.txt; then
    pass "nothing outside the stick was read, changed or re-timed"
else
    fail "the folder outside the stick changed"; diff outside-before.txt outside-after.txt
fi
if [ "$(cat "$outside/victim.txt")" = secret ] && [ "$(cat "$outside/victim.inf")" = $'[autorun]\r\nopen=victim.exe\r' ]; then
    pass "the files outside the stick keep their bytes"
else
    fail "the files outside the stick were written"
fi
umount "$outside"

echo "repair-ntfs: sticks built in $((built - started)) s, all in $(($(date +%s) - started)) s; failures: $failures"
[ "$failures" -eq 0 ]
