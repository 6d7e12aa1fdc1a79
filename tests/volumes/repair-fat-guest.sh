#!/usr/bin/env bash
# The guest's half of repair-fat.sh: runs as root inside user-mode Linux with the images as
# /dev/ubda (infected), /dev/ubdb (label only), /dev/ubdc (other families), /dev/ubdd (clean),
# /dev/ubde (hidden deep), /dev/ubdf (hostile), /dev/ubdg (planted journal), /dev/ubdh and
# /dev/ubdi (Conficker-like, with and without autorun.inf); vantrel runs as uid 1000, the mount's
# owner.
set -u
cd "$RIG_WORK"
export MTOOLS_SKIP_CHECK=1
# The verdicts are the chain's and the content's alone: no signature database of the machine.
export VANTREL_CLAMAV_DB=/nonexistent/vantrel-rig-signatures
failures=0
mnt=/mnt/stick
mkdir -p "$mnt"

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
pass() {
    echo "ok: $*"
}
owner_env=(setpriv --reuid=1000 --regid=1000 --clear-groups env HOME=/tmp XDG_RUNTIME_DIR=/tmp)
as_owner() {
    "${owner_env[@]}" "$@"
}
. "$(dirname "$0")/repair-cut.sh"
mount_stick() {    # device [extra options]
    mount -t vfat -o "uid=1000,gid=1000,shortname=winnt,utf8${2:+,$2}" "$1" "$mnt" || fail "mount $1"
}
# The listing with attributes and every file's bytes, offline, and every entry's modification
# time to the second and access date as the driver reads them from a read-only mount.
snapshot() {    # device file
    local copy="$RIG_WORK/copy"
    rm -rf "$copy"
    mkdir "$copy"
    {
        mdir -/ -a -i "$1" :: | grep -v 'bytes free'
        mattrib -/ -i "$1" ::
        mcopy -s -n -i "$1" :: "$copy/"
        (cd "$copy" && find . -type f -exec sha256sum {} + | sort)
        if mount -t vfat -o ro,shortname=winnt,utf8 "$1" "$mnt"; then
            (cd "$mnt" && find . -printf '%p modified %TY-%Tm-%Td %TT accessed %AY-%Am-%Ad\n' 2>/dev/null | sort)
            umount "$mnt"
        else
            echo "the read-only mount failed"
        fi
    } > "$2"
}
unmount_and_check() {    # device what
    umount "$mnt" || fail "umount after $2"
    if fsck.fat -n "$1" > fsck.txt 2>&1; then pass "fsck.fat -n clean after $2"; else fail "fsck.fat after $2: $(cat fsck.txt)"; fi
}
expect_status() {    # wanted actual what
    if [ "$2" -eq "$1" ]; then pass "$3 exits $1"; else fail "$3 exits $2, not $1"; fi
}
expect_line() {    # file pattern what
    if grep -qE "$2" "$1"; then pass "$3"; else fail "$3: no line matching '$2' in $1"; cat "$1"; fi
}
same_listing() {    # before after what
    if cmp -s "$1" "$2"; then
        pass "$3: listing, attributes and bytes as before"
    else
        fail "$3: the drive differs"; diff "$1" "$2"
    fi
}

vantrel=$RIG_VANTREL
infected=/dev/ubda
labelonly=/dev/ubdb
snapshot "$infected" before.txt

# inspect: each item with its verdict; nothing changes.
mount_stick "$infected"
as_owner "$vantrel" inspect "$mnt" > inspect.txt 2>&1
expect_status 4 $? "inspect of the infected stick"
cat inspect.txt
expect_line inspect.txt '^MALICIOUS +RHS-A +autorun\.inf$' "autorun.inf is malicious"
expect_line inspect.txt '^MALICIOUS +-HS-A +RECYCLER\\S-1-5-21-[-0-9]+\\jwgkvsq\.exe$' "the program it starts is malicious"
for item in Photos Documents notes.txt; do
    expect_line inspect.txt "^MALICIOUS +-+A +$item\\.lnk\$" "the shortcut $item.lnk is malicious"
    expect_line inspect.txt "^SUSPICIOUS +-HS.. +$item\$" "the hidden item $item is suspicious"
done
expect_line inspect.txt '^HARMLESS +-HSD- +System Volume Information$' "System Volume Information is harmless"
unmount_and_check "$infected" "inspect"
snapshot "$infected" after-inspect.txt
same_listing before.txt after-inspect.txt "inspect"

# A read-only mount and a mount the user does not own: a clear message, nothing changed.
mount_stick "$infected" ro
as_owner "$vantrel" repair "$mnt" > readonly.txt 2>&1
expect_status 1 $? "repair of a read-only mount"
expect_line readonly.txt 'is read-only \(mounted read-only or write-protected\); nothing was changed' "the read-only mount is reported"
umount "$mnt"
mount -t vfat -o shortname=winnt,utf8 "$infected" "$mnt"
as_owner "$vantrel" repair "$mnt" > notowner.txt 2>&1
expect_status 1 $? "repair of a mount owned by root"
cat notowner.txt
unmount_and_check "$infected" "the refused repairs"
snapshot "$infected" after-refused.txt
same_listing before.txt after-refused.txt "the refused repairs"

# repair: user items visible, malicious ones in the quarantine, Windows' own entries as they were.
mount_stick "$infected"
as_owner "$vantrel" repair "$mnt" > repair.txt 2>&1
expect_status 0 $? "repair"
cat repair.txt
unmount_and_check "$infected" "repair"
mattrib -/ -i "$infected" :: > attributes.txt
cat attributes.txt
for item in Photos Documents notes.txt; do
    expect_line attributes.txt "^  A? +::/$item\$" "$item is visible"
    expect_line attributes.txt "^ +::/$item\$|^  A +::/$item\$" "$item keeps no hidden or system"
done
expect_line attributes.txt '^ +SH +::/System Volume Information$' "System Volume Information keeps its attributes"
expect_line attributes.txt '^ +SH +::/RECYCLER$' "RECYCLER keeps its attributes"
for name in autorun.inf jwgkvsq.exe Photos.lnk Documents.lnk notes.txt.lnk; do
    expect_line attributes.txt "^ +::/VANTREL\\.QUARANTINE/[0-9]{8}-[0-9]{6}/$name\\.quarantined\$" "$name is in the quarantine, attributes cleared"
done
if grep -qE '::/autorun\.inf$|::/[A-Za-z]+\.lnk$|jwgkvsq\.exe$' attributes.txt; then fail "something malicious is left"; else pass "nothing malicious is left in place"; fi

# undo: as before.
mount_stick "$infected"
as_owner "$vantrel" undo "$mnt" --yes > undo.txt 2>&1
expect_status 0 $? "undo"
cat undo.txt
unmount_and_check "$infected" "undo"
snapshot "$infected" after-undo.txt
same_listing before.txt after-undo.txt "undo"

# A repair cut off after its fourth step leaves a journal that undo completes.
mount_stick "$infected"
learn_repair cut-trace.txt
cut_repair cut-trace.txt 4 cut.txt
unmount_and_check "$infected" "the cut-off repair"
mount_stick "$infected"
as_owner "$vantrel" undo "$mnt" --yes > undo-cut.txt 2>&1
expect_status 0 $? "undo of the cut-off repair"
unmount_and_check "$infected" "undo of the cut-off repair"
snapshot "$infected" after-undo-cut.txt
same_listing before.txt after-undo-cut.txt "undo of the cut-off repair"

# The label-only autorun.inf is harmless and kept.
snapshot "$labelonly" label-before.txt
mount_stick "$labelonly"
as_owner "$vantrel" inspect "$mnt" > label-inspect.txt 2>&1
expect_status 0 $? "inspect of the label-only stick"
expect_line label-inspect.txt '^HARMLESS +-+A +autorun\.inf$' "the label-only autorun.inf is harmless"
as_owner "$vantrel" repair "$mnt" > label-repair.txt 2>&1
expect_status 3 $? "repair of the label-only stick"
unmount_and_check "$labelonly" "repair of the label-only stick"
snapshot "$labelonly" label-after.txt
same_listing label-before.txt label-after.txt "the label-only autorun.inf is kept"

# Other families: every payload found by what it holds goes into the quarantine, the user's folders
# come back, a second inspect finds nothing, undo puts the stick back.
families=/dev/ubdc
snapshot "$families" families-before.txt
mount_stick "$families"
as_owner "$vantrel" inspect "$mnt" > families-inspect.txt 2>&1
expect_status 4 $? "inspect of the families' stick"
cat families-inspect.txt
for payload in '~WQPHBFG\.ini' 'Thesis\.doc' 'sysdriver\.vbs' 'Docs\.exe' 'RECYCLER\\S-1-5-21-[-0-9]+\\jwgkvsq\.exe' \
    'Kingston\.lnk' 'Project\.lnk'; do
    expect_line families-inspect.txt "^MALICIOUS +[-RHSDA]+ +$payload\$" "$payload is malicious"
done
as_owner "$vantrel" repair "$mnt" > families-repair.txt 2>&1
expect_status 0 $? "repair of the families' stick"
cat families-repair.txt
as_owner "$vantrel" inspect "$mnt" > families-again.txt 2>&1
expect_status 0 $? "a second inspect of the families' stick"
unmount_and_check "$families" "repair of the families' stick"
mattrib -/ -i "$families" :: > families-attributes.txt
for name in '~WQPHBFG.ini' Thesis.doc sysdriver.vbs Docs.exe jwgkvsq.exe Kingston.lnk Project.lnk; do
    expect_line families-attributes.txt "^ +::/VANTREL\\.QUARANTINE/[0-9]{8}-[0-9]{6}/${name//./\\.}\\.quarantined\$" \
        "$name is in the quarantine"
done
for item in Project Docs; do
    expect_line families-attributes.txt "^ +::/$item\$" "$item is visible"
done
mount_stick "$families"
as_owner "$vantrel" undo "$mnt" --yes > families-undo.txt 2>&1
expect_status 0 $? "undo on the families' stick"
unmount_and_check "$families" "undo on the families' stick"
snapshot "$families" families-after.txt
same_listing families-before.txt families-after.txt "undo on the families' stick"

# A clean stick's own entries and its installer's autorun.inf are left exactly as they are.
clean=/dev/ubdd
snapshot "$clean" clean-before.txt
mount_stick "$clean"
as_owner "$vantrel" inspect "$mnt" > clean-inspect.txt 2>&1
expect_status 0 $? "inspect of the clean stick"
cat clean-inspect.txt
expect_line clean-inspect.txt '^HARMLESS +-+A +autorun\.inf$' "the installer's autorun.inf is harmless"
as_owner "$vantrel" repair "$mnt" > clean-repair.txt 2>&1
expect_status 3 $? "repair of the clean stick"
unmount_and_check "$clean" "repair of the clean stick"
snapshot "$clean" clean-after.txt
same_listing clean-before.txt clean-after.txt "the clean stick"

# Items hidden with hidden alone and deep inside folders are made visible; the orphan program
# nothing starts goes into the quarantine; undo puts every attribute back.
deep=/dev/ubde
snapshot "$deep" deep-before.txt
mount_stick "$deep"
as_owner "$vantrel" inspect "$mnt" > deep-inspect.txt 2>&1
expect_status 4 $? "inspect of the stick hidden deep"
cat deep-inspect.txt
as_owner "$vantrel" repair "$mnt" > deep-repair.txt 2>&1
expect_status 0 $? "repair of the stick hidden deep"
unmount_and_check "$deep" "repair of the stick hidden deep"
mattrib -/ -i "$deep" :: > deep-attributes.txt
cat deep-attributes.txt
for item in Documents Documents/Reports Documents/Reports/q1.txt Photos/2019 Photos/2019/sea.jpg Documents/letter.txt; do
    expect_line deep-attributes.txt "^ +A? +::/$item\$" "$item is visible"
done
expect_line deep-attributes.txt '^ +A? +::/VANTREL\.QUARANTINE/[0-9]{8}-[0-9]{6}/svchost\.exe\.quarantined$' \
    "the orphan program is in the quarantine"
mount_stick "$deep"
as_owner "$vantrel" undo "$mnt" --yes > deep-undo.txt 2>&1
expect_status 0 $? "undo of the stick hidden deep"
unmount_and_check "$deep" "undo of the stick hidden deep"
snapshot "$deep" deep-after-undo.txt
same_listing deep-before.txt deep-after-undo.txt "undo of the stick hidden deep"

# A stick through inspect, repair, a second inspect and undo, judged by what stick-descriptions.sh
# says of it, as the NTFS rig judges it: its payloads (by name) end in the quarantine with read-only,
# hidden and system cleared and none is left in place, its shown items lose hidden and system, its
# kept items keep their bytes and attributes, and undo puts every name, byte, attribute and time back.
. "$(dirname "$0")/stick-descriptions.sh"
check_stick() {    # device name inspect-status repair-status
    local device=$1 name=$2 item before after
    local -n payloads=${name}_payloads shown=${name}_shown kept=${name}_kept
    snapshot "$device" "$name-before.txt"
    mount_stick "$device"
    as_owner "$vantrel" inspect "$mnt" > "$name-inspect.txt" 2>&1
    expect_status "$3" $? "inspect of the $name stick"
    cat "$name-inspect.txt"
    for item in "${payloads[@]}"; do
        expect_line "$name-inspect.txt" "^MALICIOUS +[-RHSDA]{5} +(.*\\\\)?${item//./\\.}\$" "$name: $item is malicious"
    done
    for item in "${shown[@]}"; do
        item=${item//\//\\\\}
        expect_line "$name-inspect.txt" "^SUSPICIOUS +[-RHSDA]{5} +${item//./\\.}\$" "$name: the hidden $item is reported"
    done
    as_owner "$vantrel" repair "$mnt" > "$name-repair.txt" 2>&1
    expect_status "$4" $? "repair of the $name stick"
    cat "$name-repair.txt"
    as_owner "$vantrel" inspect "$mnt" > "$name-again.txt" 2>&1
    expect_status 0 $? "a second inspect of the $name stick"
    unmount_and_check "$device" "repair of the $name stick"
    snapshot "$device" "$name-after-repair.txt"
    if [ "$4" -eq 3 ]; then
        same_listing "$name-before.txt" "$name-after-repair.txt" "repair of the $name stick"
        return
    fi
    mattrib -/ -i "$device" :: > "$name-attributes.txt"
    for item in "${payloads[@]}"; do
        expect_line "$name-attributes.txt" "^ +A? +::/VANTREL\\.QUARANTINE/[0-9]{8}-[0-9]{6}/${item//./\\.}\\.quarantined\$" \
            "$name: $item is in the quarantine, read-only, hidden and system cleared"
        if grep -v '::/VANTREL\.QUARANTINE/' "$name-attributes.txt" | grep -qF "/$item"; then
            fail "$name: $item is left in place"
        fi
    done
    for item in "${shown[@]}"; do
        expect_line "$name-attributes.txt" "^ +A? +::/${item//./\\.}\$" "$name: $item is visible"
    done
    for item in "${kept[@]}"; do
        before=$(grep -F -e " ::/$item" -e " ./$item" "$name-before.txt" | grep -E "(::|\\.)/${item//./\\.}\$")
        after=$(grep -F -e " ::/$item" -e " ./$item" "$name-after-repair.txt" | grep -E "(::|\\.)/${item//./\\.}\$")
        if [ -n "$before" ] && [ "$before" = "$after" ]; then
            pass "$name: $item keeps its bytes and attributes"
        else
            fail "$name: $item changed: '$before' became '$after'"
        fi
    done
    mount_stick "$device"
    as_owner "$vantrel" undo "$mnt" --yes > "$name-undo.txt" 2>&1
    expect_status 0 $? "undo on the $name stick"
    unmount_and_check "$device" "undo on the $name stick"
    snapshot "$device" "$name-after-undo.txt"
    same_listing "$name-before.txt" "$name-after-undo.txt" "undo on the $name stick"
}
# The sticks described for both rigs, judged here as on NTFS (the first five again, after their own
# checks above and the undo that put them back).
check_stick "$infected" infected 4 0
check_stick "$labelonly" labelonly 0 3
check_stick "$families" families 4 0
check_stick "$clean" clean 0 3
check_stick "$deep" deep 4 0
check_stick /dev/ubdh conficker 4 0
check_stick /dev/ubdi conficker_unlocked 4 0

# The sticks that try to trip the repair up.
. "$(dirname "$0")/hostile-fat-guest.sh"

echo "failures: $failures"
[ "$failures" -eq 0 ]
