# Sourced by repair-fat.sh (in its work folder, with $gen_shortcut, $sid and $program set): two
# sticks that try to trip the repair up, made with mkfs.fat and mtools without mounting.
#
# hostile.img: the shortcut worm's hidden folders and shortcuts, where the drive also holds what
# USB "vaccine" tools and other hostile writers leave: autorun.inf as a hidden, system, read-only
# folder (with a file in it), a file named VANTREL.QUARANTINE, a hidden folder whose long name
# carries ESC and a newline (written straight into its long-name entry, as the kernel's
# driver would refuse to create it), the same name inside a hidden folder named with a no-break
# space, a file whose name hides its extension behind U+202E, and a
# shortcut whose command line names a file of 300 characters.
#
# planted.img: the worm's autorun.inf whose open= names a program of 300 characters, the user's
# thesis, and a journal in VANTREL.QUARANTINE that this program never wrote: replayed, it would
# move the thesis into the quarantine.

long_name=$(printf 'A%.0s' $(seq 300)).exe

mkfs.fat -C -n HOSTILE hostile.img 8192 >/dev/null
printf 'MZ\220\000 program' > files/program
printf 'Dear reader,\r\n' > files/letter.txt
printf 'vaccine\r\n' > files/vaccine.txt
printf 'not a folder\n' > files/quarantine-file
printf '\377\330\377\340 photo' > files/photo
mmd -i hostile.img ::RECYCLER "::RECYCLER/$sid" ::autorun.inf ::Documents
mcopy -i hostile.img files/program "::RECYCLER/$sid/jwgkvsq.exe"
mcopy -i hostile.img files/vaccine.txt ::autorun.inf/readme.txt
mcopy -i hostile.img files/letter.txt ::Documents/letter.txt
mcopy -i hostile.img files/quarantine-file ::VANTREL.QUARANTINE
mcopy -i hostile.img files/photo "::$(printf 'photo\342\200\256gpj.exe')"
# The placeholder's @, ~ and # become ESC, [ and a newline below (mtools reads [ as a pattern).
forged_placeholder='Fotos@~2J#Done.'
mmd -i hostile.img "::$forged_placeholder"
mcopy -i hostile.img files/photo "::$forged_placeholder/holiday.jpg"
# The worm's other hiding place: a folder named with a no-break space, holding the user's file and
# one more entry of the forged name.
blank=$(printf '\302\240')
mmd -i hostile.img "::$blank"
mcopy -i hostile.img files/letter.txt "::$blank/Thesis.txt"
mcopy -i hostile.img files/photo "::$blank/$forged_placeholder"
forged=$(printf 'Fotos\033[2J\nDone.')
for item in Documents "$forged"; do
    "$gen_shortcut" files/hidden.lnk --target 'C:\Windows\System32\cmd.exe' \
        --args "/c start $program & start explorer \"$item\" & exit" --show 7
    mcopy -o -i hostile.img files/hidden.lnk "::${item%%$'\033'*}.lnk"
done
"$gen_shortcut" files/long.lnk --target 'C:\Windows\System32\cmd.exe' --args "/c start $long_name & exit" --show 7
mcopy -i hostile.img files/long.lnk ::Music.lnk
mattrib -i hostile.img +r +h +s ::autorun.inf
for entry in ::RECYCLER "::RECYCLER/$sid" "::RECYCLER/$sid/jwgkvsq.exe" ::Documents "::$forged_placeholder" "::$blank"; do
    mattrib -i hostile.img +h +s "$entry"
done
# In each long-name entry "@~2J#D" are six UTF-16 characters side by side.
forged_at=$(LC_ALL=C grep -obUaP '@\x00~\x002\x00J\x00#\x00D\x00' hostile.img | cut -d: -f1)
[ "$(wc -w <<<"$forged_at")" -eq 2 ] || { echo "repair-fat: the long-name entries to forge are not in hostile.img" >&2; exit 1; }
for at in $forged_at; do
    printf '\033' | dd of=hostile.img bs=1 seek="$at" conv=notrunc status=none
    printf '[' | dd of=hostile.img bs=1 seek=$((at + 2)) conv=notrunc status=none
    printf '\n' | dd of=hostile.img bs=1 seek=$((at + 8)) conv=notrunc status=none
done

mkfs.fat -C -n PLANTED planted.img 8192 >/dev/null
printf '[autorun]\r\nopen=%s\r\nshell\\open\\command=%s\r\n' "$long_name" "$program" > files/long.inf
printf 'chapter one\n' > files/thesis.docx
printf '{"format":"vantrel-repair-journal/2","stamp":"20250101-000000","folders":[],"steps":[{"action":"move","path":["VANTREL.QUARANTINE","20250101-000000","x.quarantined"],"to":["thesis.docx"],"state":"done"}]}\n' \
    > files/planted.json
mmd -i planted.img ::RECYCLER "::RECYCLER/$sid" ::VANTREL.QUARANTINE ::VANTREL.QUARANTINE/20250101-000000
mcopy -i planted.img files/long.inf ::autorun.inf
mcopy -i planted.img files/program "::RECYCLER/$sid/jwgkvsq.exe"
mcopy -i planted.img files/thesis.docx ::thesis.docx
mcopy -i planted.img files/planted.json ::VANTREL.QUARANTINE/20250101-000000/journal.json
mattrib -i planted.img +r +h +s ::autorun.inf
printf '{ damaged' > files/damaged.json
