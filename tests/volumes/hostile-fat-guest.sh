# Sourced by repair-fat-guest.sh: the sticks of hostile-fat-images.sh, /dev/ubdf (hostile) and
# /dev/ubdg (planted), each reported entry by entry, with nothing changed where the repair or the
# undo refuses.

hostile=/dev/ubdf
planted=/dev/ubdg
no_raw_controls() {    # file what: nothing from the stick reaches the terminal as ESC or a bare newline in a name
    if LC_ALL=C grep -q $'\033' "$1"; then fail "$2: a raw ESC is printed"; cat -A "$1"; else pass "$2 prints no raw ESC"; fi
    if grep -qx 'Done\.' "$1"; then fail "$2: a name forged a line"; else pass "$2: no name forges a line"; fi
}

# --- Entries that are not what the worm leaves ---------------------------------------------
snapshot "$hostile" hostile-before.txt
mount_stick "$hostile"
as_owner "$vantrel" inspect "$mnt" > hostile-inspect.txt 2>&1
expect_status 4 $? "inspect of the hostile stick"
cat hostile-inspect.txt
no_raw_controls hostile-inspect.txt "inspect of the hostile stick"
expect_line hostile-inspect.txt '^[A-Z]+ +[-RHSDA]{5} +Fotos\\x1b\[2J\\nDone\.$' "the folder with ESC and a newline is shown escaped"
expect_line hostile-inspect.txt 'cannot be read: Cannot look up /mnt/stick/Fotos\\x1b\[2J\\nDone\.: the drive lists it, but finds no entry by this name$' \
    "the name the driver lists but cannot open is reported as such"
expect_line hostile-inspect.txt 'a folder with a blank name' "the folder named with a no-break space is reported"
expect_line hostile-inspect.txt '^MALICIOUS +-+A +Fotos\.lnk$' "the shortcut to it is malicious"
expect_line hostile-inspect.txt '^SUSPICIOUS +-HSD. +Documents$' "the hidden folder beside them is still judged"
expect_line hostile-inspect.txt '^SUSPICIOUS +-+A +Music\.lnk$' "the shortcut naming a 300-character file is judged"
expect_line hostile-inspect.txt '^ +starts C:\\Windows\\System32\\cmd\.exe /c start A{300}\.exe & exit$' "its command line is shown whole"
expect_line hostile-inspect.txt 'autorun\.inf' "autorun.inf as a folder is reported"

as_owner "$vantrel" repair "$mnt" > hostile-refused.txt 2>&1
expect_status 1 $? "repair with VANTREL.QUARANTINE as a file"
cat hostile-refused.txt
expect_line hostile-refused.txt 'VANTREL\.QUARANTINE is not a folder, so nothing can be put into the quarantine; nothing was changed\. Rename or delete it, then repair the drive again' \
    "VANTREL.QUARANTINE as a file is reported"
unmount_and_check "$hostile" "the refused repair"
snapshot "$hostile" hostile-after-refused.txt
same_listing hostile-before.txt hostile-after-refused.txt "the repair refused for VANTREL.QUARANTINE"

# The user deletes that file; the repair then goes through, and undo takes it back.
mdel -i "$hostile" ::VANTREL.QUARANTINE
snapshot "$hostile" hostile-cleared.txt
mount_stick "$hostile"
as_owner "$vantrel" repair "$mnt" > hostile-repair.txt 2>&1
expect_status 0 $? "repair of the hostile stick"
cat hostile-repair.txt
no_raw_controls hostile-repair.txt "repair of the hostile stick"
unmount_and_check "$hostile" "repair of the hostile stick"
mattrib -/ -i "$hostile" :: > hostile-attributes.txt
cat -A hostile-attributes.txt
expect_line hostile-attributes.txt '^ +::/Documents$' "Documents is visible"
expect_line hostile-attributes.txt $'^ +SH +::/Fotos\033\\[2J$' "the folder the driver cannot open is left as it was"
expect_line hostile-attributes.txt '^ +SHR +::/autorun\.inf$' "the autorun.inf folder keeps its attributes"
expect_line hostile-attributes.txt '^  A +::/autorun\.inf/readme\.txt$' "the autorun.inf folder keeps its file"
expect_line hostile-attributes.txt '^  A +::/Thesis\.txt$' "the user's file is out of the blank-named folder"
expect_line hostile-attributes.txt $'^  A +::/\u00a0/Fotos\033\\[2J$' "the entry the driver cannot open stays in the blank-named folder"
expect_line hostile-repair.txt 'stays where it is: Cannot look up' "the repair says why that entry stays"
for name in Documents.lnk Fotos.lnk; do
    expect_line hostile-attributes.txt "^ +::/VANTREL\\.QUARANTINE/[0-9]{8}-[0-9]{6}/$name\\.quarantined\$" "$name is in the quarantine"
done
mount_stick "$hostile"
as_owner "$vantrel" undo "$mnt" --yes > hostile-undo.txt 2>&1
expect_status 0 $? "undo of the hostile stick"
cat hostile-undo.txt
no_raw_controls hostile-undo.txt "undo of the hostile stick"
unmount_and_check "$hostile" "undo of the hostile stick"
snapshot "$hostile" hostile-after-undo.txt
same_listing hostile-cleared.txt hostile-after-undo.txt "undo of the hostile stick"

# Repairs cut off among the quarantine moves and among the moves out of the blank-named folder,
# each undone: every name, byte, attribute and time as before.
mount_stick "$hostile"
learn_repair hostile-trace.txt
umount "$mnt"
for cut in 5 7; do
    mount_stick "$hostile"
    cut_repair hostile-trace.txt $cut hostile-cut.txt
    as_owner "$vantrel" undo "$mnt" --yes > hostile-undo-cut.txt 2>&1
    expect_status 0 $? "undo of the repair cut off after step $cut"
    unmount_and_check "$hostile" "undo of the repair cut off after step $cut"
    snapshot "$hostile" hostile-after-cut.txt
    same_listing hostile-cleared.txt hostile-after-cut.txt "undo of the repair cut off after step $cut"
done

# --- A journal this program never wrote ------------------------------------------------------
snapshot "$planted" planted-before.txt
mount_stick "$planted"
as_owner "$vantrel" inspect "$mnt" > planted-inspect.txt 2>&1
expect_status 4 $? "inspect of the stick with the planted journal"
cat planted-inspect.txt
expect_line planted-inspect.txt '^MALICIOUS +RHS-A +autorun\.inf$' "autorun.inf whose open= names 300 characters is malicious"
expect_line planted-inspect.txt '^SUSPICIOUS +A{300}\.exe$' "the 300-character name of open= is reported"
expect_line planted-inspect.txt '^MALICIOUS +-+A +RECYCLER\\S-1-5-21-[-0-9]+\\jwgkvsq\.exe$' "the program of its other command line is still judged"
as_owner "$vantrel" repair "$mnt" > planted-repair.txt 2>&1
expect_status 1 $? "repair while the planted journal is there"
cat planted-repair.txt
as_owner "$vantrel" undo "$mnt" < /dev/null > planted-asked.txt 2>&1
expect_status 1 $? "undo of the planted journal, asking first"
cat planted-asked.txt
expect_line planted-asked.txt 'which is no change a repair makes' "the planted step is refused before the question"
as_owner "$vantrel" undo "$mnt" --yes > planted-undo.txt 2>&1
expect_status 1 $? "undo of the planted journal"
cat planted-undo.txt
expect_line planted-undo.txt 'which is no change a repair makes' "the planted step is refused"
unmount_and_check "$planted" "the planted journal refused"
snapshot "$planted" planted-after-refused.txt
same_listing planted-before.txt planted-after-refused.txt "the planted journal refused"

mount_stick "$planted"
as_owner "$vantrel" undo "$mnt" --set-aside > planted-aside.txt 2>&1
expect_status 0 $? "setting the planted journal aside"
expect_line planted-aside.txt '^The journal of repair 20250101-000000 is set aside as .*journal\.json\.set-aside; nothing else was changed\.$' "the planted journal is set aside"
as_owner "$vantrel" repair "$mnt" > planted-repair2.txt 2>&1
expect_status 0 $? "repair once the planted journal is set aside"
unmount_and_check "$planted" "repair after setting aside"
mattrib -/ -i "$planted" :: > planted-attributes.txt
expect_line planted-attributes.txt '^  A +::/thesis\.docx$' "the thesis stays where it is"
expect_line planted-attributes.txt '^ +::/VANTREL\.QUARANTINE/[0-9]{8}-[0-9]{6}/autorun\.inf\.quarantined$' "autorun.inf is in the quarantine"
mount_stick "$planted"
as_owner "$vantrel" undo "$mnt" --yes > planted-undo2.txt 2>&1
expect_status 0 $? "undo of the repair made after setting aside"
unmount_and_check "$planted" "undo after setting aside"
mattrib -/ -i "$planted" :: > planted-undone.txt
expect_line planted-undone.txt '^  A  SHR +::/autorun\.inf$' "autorun.inf is back with its attributes"
expect_line planted-undone.txt '^  A +::/VANTREL\.QUARANTINE/20250101-000000/journal\.json\.set-aside$' "the planted journal is kept"

# A damaged journal: the repair says how to get past it, and once it is set aside the repair works.
mmd -i "$planted" ::VANTREL.QUARANTINE/20991231-235959
mcopy -i "$planted" files/damaged.json ::VANTREL.QUARANTINE/20991231-235959/journal.json
snapshot "$planted" damaged-before.txt
mount_stick "$planted"
as_owner "$vantrel" repair "$mnt" > damaged-repair.txt 2>&1
expect_status 1 $? "repair with a damaged journal"
cat damaged-repair.txt
expect_line damaged-repair.txt '\(vantrel undo --set-aside\)' "the damaged journal is reported with the way out"
as_owner "$vantrel" undo "$mnt" --yes > damaged-undo.txt 2>&1
expect_status 1 $? "undo of the damaged journal"
cat damaged-undo.txt
expect_line damaged-undo.txt 'vantrel undo /mnt/stick --set-aside$' "undo names the way out"
unmount_and_check "$planted" "the damaged journal refused"
snapshot "$planted" damaged-refused.txt
same_listing damaged-before.txt damaged-refused.txt "the damaged journal refused"
mount_stick "$planted"
as_owner "$vantrel" undo "$mnt" --set-aside > damaged-aside.txt 2>&1
expect_status 0 $? "setting the damaged journal aside"
as_owner "$vantrel" repair "$mnt" > damaged-repair2.txt 2>&1
expect_status 0 $? "repair once the damaged journal is set aside"
unmount_and_check "$planted" "repair past the damaged journal"
mattrib -/ -i "$planted" :: > damaged-attributes.txt
expect_line damaged-attributes.txt '^  A +::/VANTREL\.QUARANTINE/20991231-235959/journal\.json\.set-aside$' "the damaged journal is kept"
expect_line damaged-attributes.txt '^ +::/VANTREL\.QUARANTINE/[0-9]{8}-[0-9]{6}/autorun\.inf\.quarantined$' "autorun.inf is in the quarantine again"
