#!/usr/bin/env bash
# inspect, repair and undo on FAT images mounted by the kernel's own vfat driver (user-mode Linux):
#
#   tests/volumes/repair-fat.sh VANTREL GEN_SHORTCUT WORKDIR
#
# Images 1 to 5, 8 and 9 are the sticks of stick-descriptions.sh (the shortcut worm, a label-only
# autorun.inf, other worm families, clean kinds, items hidden deep, and a Conficker-like worm with and
# without its autorun.inf), which the NTFS rig builds too; images 6 and 7 hold entries made to trip
# the repair up (see hostile-fat-images.sh).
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

. "$here/stick-descriptions.sh"

# The FAT back end of the stick descriptions: images made with mkfs.fat and filled with mtools.
stick_begin() { stick_image=$1.img; mkfs.fat -C -n "$2" "$stick_image" "$3" >/dev/null; }
stick_mkdir() { local path; for path; do mmd -i "$stick_image" "::$path"; done; }
stick_copy() { mcopy -i "$stick_image" "files/$1" "::$2"; }
stick_attrib() {
    local flags=() path
    [[ $1 == *r* ]] && flags+=(+r)
    [[ $1 == *h* ]] && flags+=(+h)
    [[ $1 == *s* ]] && flags+=(+s)
    shift
    [ ${#flags[@]} -gt 0 ] || return 0    # FAT keeps no "not content indexed"
    for path; do mattrib -i "$stick_image" "${flags[@]}" "::$path"; done
}
stick_end() { :; }

stick_every

. "$here/hostile-fat-images.sh"

export RIG_VANTREL=$vantrel RIG_WORK=$work
status=0
"$here/uml-boot.sh" --timeout 780 results.txt "$here/repair-fat-guest.sh" infected.img labelonly.img families.img clean.img \
    deep.img hostile.img planted.img conficker.img conficker_unlocked.img || status=$?
cat results.txt
exit "$status"
