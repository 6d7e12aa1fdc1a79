#!/usr/bin/env bash
# inspect, repair and undo on FAT images mounted by the kernel's own vfat driver (user-mode Linux):
#
#   tests/volumes/repair-fat.sh VANTREL GEN_SHORTCUT WORKDIR
#
# Image 1 is a stick as the shortcut virus leaves it: autorun.inf (read-only, hidden, system) whose
# open=, shellexecute= and shell\...\command= start a hidden system program under
# RECYCLER\S-1-5-21-...\; two user folders and a user file set hidden and system, each with a
# shortcut of its name (made by our shell-link writer) that starts the program through cmd.exe /c;
# a genuine System Volume Information. Image 2 carries an autorun.inf with only a label and an icon;
# images 3, 4 and 5 are described where they are made; images 6 and 7 hold entries made to trip the
# repair up (see hostile-fat-images.sh).
# The images are made with mkfs.fat and mtools without mounting; the guest mounts them as the
# mount's owner (uid 1000), runs vantrel as that user, and checks every step offline with mtools
# and fsck.fat -n (see repair-fat-guest.sh). Exit status 0 when every check passed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
vantrel=$(realpath "$1")
gen_shortcut=$(realpath "$2")
work=$(realpath -m "$3")
rm -rf "$work"
mkdir -p "$work/files"
cd "$work"
export MTOOLS_SKIP_CHECK=1

sid=S-1-5-21-1482476501-1644491937-682003330-1013
program="RECYCLER\\$sid\\jwgkvsq.exe"

mkfs.fat -C -n STICK infected.img 16384 >/dev/null
printf 'MZ\220\000 this program cannot be run in DOS mode' > files/program
printf '; generated\r\n[AutoRun]\r\nOpEn=%s\r\nshellexecute=%s\r\nshell\\open\\command=%s\r\nshell\\explore\\Command=%s\r\nUseAutoPlay=1\r\n' \
    "$program" "$program" "$program" "$program" > files/autorun.inf
printf '\377\330\377\340 photo' > files/holiday.jpg
printf 'Dear reader,\r\n' > files/letter.txt
printf 'remember the milk\n' > files/notes.txt
printf 'visible all along\n' > files/readme.txt
printf '{guid}' > files/IndexerVolumeGuid
mmd -i infected.img ::RECYCLER "::RECYCLER/$sid" ::Photos ::Documents "::System Volume Information"
mcopy -i infected.img files/autorun.inf ::autorun.inf
mcopy -i infected.img files/program "::RECYCLER/$sid/jwgkvsq.exe"
mcopy -i infected.img files/holiday.jpg ::Photos/holiday.jpg
mcopy -i infected.img files/letter.txt ::Documents/letter.txt
mcopy -i infected.img files/notes.txt ::notes.txt
mcopy -i infected.img files/readme.txt ::readme.txt
mcopy -i infected.img files/IndexerVolumeGuid "::System Volume Information/IndexerVolumeGuid"
for item in Photos Documents notes.txt; do
    "$gen_shortcut" "files/$item.lnk" --target 'C:\Windows\System32\cmd.exe' \
        --args "/c start $program & start explorer \"$item\" & exit" --icon '%SystemRoot%\System32\shell32.dll' --show 7
    mcopy -i infected.img "files/$item.lnk" "::$item.lnk"
done
mattrib -i infected.img +r +h +s ::autorun.inf
for entry in ::RECYCLER "::RECYCLER/$sid" "::RECYCLER/$sid/jwgkvsq.exe" ::Photos ::Documents ::notes.txt \
    "::System Volume Information" "::System Volume Information/IndexerVolumeGuid"; do
    mattrib -i infected.img +h +s "$entry"
done

mkfs.fat -C -n RESCUE labelonly.img 8192 >/dev/null
printf '[autorun]\r\nlabel=Rescue Stick\r\nicon=stick.ico\r\n' > files/label.inf
printf '\000\000\001\000 icon' > files/stick.ico
mcopy -i labelonly.img files/label.inf ::autorun.inf
mcopy -i labelonly.img files/stick.ico ::stick.ico

# Image 3 carries what other worm families leave, their payloads found by what they hold: a DLL
# under an .ini name started by "rundll32 file,Entry"; a script encoded for VBScript.Encode under a
# .doc name started by "wscript /e:"; a hidden VBScript whose shortcuts the user already deleted; a
# program named after the hidden folder beside it; a program in a fake recycle bin that nothing
# names any more. The user's folders are hidden and system.
mkfs.fat -C -n FAMILIES families.img 16384 >/dev/null
printf 'MZ' > files/pe
head -c 58 /dev/zero >> files/pe
printf '\200\000\000\000' >> files/pe
head -c 64 /dev/zero >> files/pe
printf 'PE\000\000' >> files/pe
head -c 120 /dev/zero >> files/pe
printf '#@~^XAIAAA==@#@&9+sPw/W~x,Z.+mYn6(L+1OcJUm.raYbUoR6ks+dXkYn:W(L+1YE#@&^#~@' > files/encoded
printf 'on error resume next\r\nset sh = createobject("wscript.shell")\r\n' > files/script
printf 'milestones\r\n' > files/plan.txt
printf 'PK\003\004' > files/cv.odt
mmd -i families.img ::Project ::Docs ::RECYCLER "::RECYCLER/$sid"
mcopy -i families.img files/pe '::~WQPHBFG.ini'
mcopy -i families.img files/encoded ::Thesis.doc
mcopy -i families.img files/script ::sysdriver.vbs
mcopy -i families.img files/pe ::Docs.exe
mcopy -i families.img files/pe "::RECYCLER/$sid/jwgkvsq.exe"
mcopy -i families.img files/plan.txt ::Project/plan.txt
mcopy -i families.img files/cv.odt ::Docs/cv.odt
"$gen_shortcut" files/Kingston.lnk --target 'C:\Windows\system32\rundll32.exe' --args '~WQPHBFG.ini,_Wsaeg' --show 7
"$gen_shortcut" files/Project.lnk --target 'C:\Windows\system32\cmd.exe' \
    --args '/c start wscript /e:VBScript.Encode Thesis.doc & start explorer Project & exit' --show 7
mcopy -i families.img files/Kingston.lnk ::Kingston.lnk
mcopy -i families.img files/Project.lnk ::Project.lnk
for entry in ::~WQPHBFG.ini ::Thesis.doc ::sysdriver.vbs ::Project ::Docs ::RECYCLER "::RECYCLER/$sid" \
    "::RECYCLER/$sid/jwgkvsq.exe"; do
    mattrib -i families.img +h +s "$entry"
done

# Image 4 holds what clean sticks carry: a Windows installer's autorun.inf starting its visible
# setup, the boot manager hidden and system, SYSLINUX's loader and DOS's start-up files read-only,
# hidden and system, a camera folder with Explorer's hidden picture cache, and macOS's hidden
# metadata and AppleDouble files.
mkfs.fat -C -n CLEAN clean.img 8192 >/dev/null
printf '[AutoRun.Amd64]\r\nopen=setup.exe\r\nicon=setup.exe,0\r\n[AutoRun]\r\nopen=sources\\SetupError.exe x64\r\n' > files/setup.inf
printf '\353X\220SYSLINUX' > files/ldlinux.sys
printf '\177ELF core' > files/ldlinux.c32
printf '[Paths]\r\nWinDir=C:\\WINDOWS\r\n' > files/msdos.sys
printf '\320\317\021\340 cache' > files/thumbs.db
printf '\000\000\000\001Bud1' > files/ds_store
printf '\000\005\026\007 Mac OS X' > files/appledouble
mmd -i clean.img ::sources ::DCIM ::DCIM/100CANON ::.Trashes ::.fseventsd
mcopy -i clean.img files/setup.inf ::autorun.inf
for name in setup.exe sources/SetupError.exe bootmgr IO.SYS COMMAND.COM; do mcopy -i clean.img files/program "::$name"; done
mcopy -i clean.img files/ldlinux.sys ::ldlinux.sys
mcopy -i clean.img files/ldlinux.c32 ::ldlinux.c32
mcopy -i clean.img files/msdos.sys ::MSDOS.SYS
mcopy -i clean.img files/holiday.jpg ::DCIM/100CANON/IMG_0001.JPG
mcopy -i clean.img files/thumbs.db ::DCIM/100CANON/Thumbs.db
mcopy -i clean.img files/ds_store ::.DS_Store
mcopy -i clean.img files/appledouble ::._IMG_0001.JPG
for entry in ::bootmgr ::ldlinux.sys ::ldlinux.c32 ::IO.SYS ::MSDOS.SYS; do mattrib -i clean.img +r +h +s "$entry"; done
mattrib -i clean.img +h +s ::DCIM/100CANON/Thumbs.db
for entry in ::.Trashes ::.fseventsd ::.DS_Store ::._IMG_0001.JPG; do mattrib -i clean.img +h "$entry"; done

# Image 5: a worm that hid the user's folder with hidden alone, and items deeper inside folders
# with hidden or system, beside its own hidden program that nothing names any more.
mkfs.fat -C -n DEEP deep.img 8192 >/dev/null
mmd -i deep.img ::Documents ::Documents/Reports ::Photos ::Photos/2019
mcopy -i deep.img files/letter.txt ::Documents/letter.txt
mcopy -i deep.img files/notes.txt ::Documents/Reports/q1.txt
mcopy -i deep.img files/holiday.jpg ::Photos/2019/sea.jpg
mcopy -i deep.img files/program ::Documents/svchost.exe
mattrib -i deep.img +h ::Documents
mattrib -i deep.img +h +s ::Documents/Reports
mattrib -i deep.img +s ::Documents/Reports/q1.txt
mattrib -i deep.img +h ::Photos/2019 ::Photos/2019/sea.jpg
mattrib -i deep.img +h +s ::Documents/svchost.exe

. "$here/hostile-fat-images.sh"

export RIG_VANTREL=$vantrel RIG_WORK=$work
status=0
"$here/uml-boot.sh" --timeout 540 results.txt "$here/repair-fat-guest.sh" infected.img labelonly.img families.img clean.img \
    deep.img hostile.img planted.img || status=$?
cat results.txt
exit "$status"
