#!/usr/bin/env bash
# inspect, repair and undo on FAT images mounted by the kernel's own vfat driver (user-mode Linux):
#
#   tests/volumes/repair-fat.sh VANTREL GEN_SHORTCUT WORKDIR
#
# Image 1 is a stick as the shortcut virus leaves it: autorun.inf (read-only, hidden, system) whose
# open=, shellexecute= and shell\...\command= start a hidden system program under
# RECYCLER\S-1-5-21-...\; two user folders and a user file set hidden and system, each with a
# shortcut of its name (made by our shell-link writer) that starts the program through cmd.exe /c;
# a genuine System Volume Information. Image 2 carries an autorun.inf with only a label and an icon.
# Images 3 and 4 hold entries made to trip the repair up (see hostile-fat-images.sh).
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

. "$here/hostile-fat-images.sh"

export RIG_VANTREL=$vantrel RIG_WORK=$work
status=0
"$here/uml-boot.sh" --timeout 480 results.txt "$here/repair-fat-guest.sh" infected.img labelonly.img hostile.img planted.img || status=$?
cat results.txt
exit "$status"
