#!/usr/bin/env bash
# A repair killed at each of its system calls on the drive, then undone, gives the drive back as it
# was; so does an undo killed at each of its calls, then undone again:
#
#   tests/repair/killed-at-every-call.sh VANTREL GEN_SHORTCUT WORKDIR
#
# The drive is a folder (VANTREL_DRIVES) holding a stick as the shortcut virus leaves it: a read-only
# autorun.inf whose open= and shellexecute= start a program under RECYCLER\S-1-5-21-...\, a shortcut
# for each of two user folders and a user file that starts the program through cmd.exe /c, and a
# System Volume Information. A folder keeps only the read-only attribute (as the owner's write
# permission), so that and the exact mode are what is compared of the attributes.
#
# One traced run lists the calls that reach the drive; strace then kills a fresh copy's run at each
# of them in turn (signal=KILL on entry, so the call itself never happens), and `vantrel undo --yes`
# runs unkilled, a second time when the first reports that it did not finish. The drive's names,
# modes, sizes, times of change and bytes are then compared with the snapshot taken before the
# repair. Exit status 0 when every case came back whole.
set -euo pipefail
vantrel=$(realpath "$1")
gen_shortcut=$(realpath "$2")
work=$(realpath -m "$3")
rm -rf "$work"
mkdir -p "$work/runtime"
cd "$work"
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen
export VANTREL_DRIVES="E=$work/drive:2"

# The calls that read the drive's folders or change anything on it. Reads of bytes and metadata
# alone are left out: between two changes the drive is the same whichever read the kill lands on.
calls=openat,mkdirat,renameat2,renameat,rename,linkat,unlinkat,symlinkat,fchmod,fchmodat,fchown,fchownat
calls+=,utimensat,write,pwrite64,ftruncate,fallocate,fdatasync,fsync,syncfs,flock,ioctl,getdents64

sid=S-1-5-21-1482476501-1644491937-682003330-1013
program="RECYCLER\\$sid\\jwgkvsq.exe"

make_stick() {    # folder
    mkdir -p "$1/RECYCLER/$sid" "$1/Photos" "$1/Documents" "$1/System Volume Information"
    printf 'MZ\220\000 this program cannot be run in DOS mode' > "$1/RECYCLER/$sid/jwgkvsq.exe"
    printf '; generated\r\n[AutoRun]\r\nOpEn=%s\r\nshellexecute=%s\r\nshell\\open\\command=%s\r\nUseAutoPlay=1\r\n' \
        "$program" "$program" "$program" > "$1/autorun.inf"
    printf '\377\330\377\340 photo' > "$1/Photos/holiday.jpg"
    printf 'Dear reader,\r\n' > "$1/Documents/letter.txt"
    printf 'remember the milk\n' > "$1/notes.txt"
    printf '{guid}' > "$1/System Volume Information/IndexerVolumeGuid"
    for item in Photos Documents notes.txt; do
        "$gen_shortcut" "$1/$item.lnk" --target 'C:\Windows\System32\cmd.exe' \
            --args "/c start $program & start explorer \"$item\" & exit" \
            --icon '%SystemRoot%\System32\shell32.dll' --show 7
    done
    # Read-only as the virus leaves it, and modes that only an exact restore gives back.
    chmod 0464 "$1/autorun.inf"
    chmod 0640 "$1/RECYCLER/$sid/jwgkvsq.exe"
    chmod 0600 "$1/notes.txt"
    chmod 0750 "$1/RECYCLER"
    # Times far from now, so that any folder touched and not set back shows.
    find "$1" -depth -exec touch -h -d '2019-03-04 05:06:07.123456789' {} +
}

# Every entry's name, type and mode, size and time of change, then every file's bytes.
snapshot() {    # folder
    (cd "$1" && find . -printf '%p %y %m %s %T@\n' | LC_ALL=C sort && find . -type f -exec sha256sum {} + | LC_ALL=C sort)
}

# "syscall N" for each call of the traced run that names the drive, N counting that syscall's
# invocations, as strace's when= does. Right after the quarantine folder is made or removed the
# drive holds no record of the root's times; the note in the runtime folder does, so a kill there
# loses nothing either.
calls_on_drive() {    # trace
    awk -v drive="$work/drive" '
        { name = $2; sub(/\(.*/, "", name); count[name]++ }
        !index($0, drive) { next }
        { print name, count[name] }' "$1"
}

failures=0
kills=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

make_stick pristine
snapshot pristine > before.txt

# Runs `vantrel undo E: --yes` until it says it is done or that there is nothing to undo (at most
# twice), then compares the drive with the snapshot before the repair.
undo_and_compare() {    # what
    local undos=0 status
    while [ "$undos" -lt 2 ]; do
        undos=$((undos + 1))
        status=0
        "$vantrel" undo E: --yes > "undo-$undos.txt" 2>&1 || status=$?
        [ "$status" -eq 0 ] || [ "$status" -eq 3 ] && break
    done
    if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
        fail "$1: undo $undos exits $status"
        cat "undo-$undos.txt"
    fi
    [ "$undos" -eq 1 ] || echo "$1: a second undo was needed"
    snapshot drive > after.txt
    if ! cmp -s before.txt after.txt; then
        fail "$1: the drive is not as it was"
        diff before.txt after.txt || true
        cat undo-*.txt
    fi
    rm -f undo-*.txt
}

# Kills `vantrel ARGUMENTS` on a fresh copy of FROM at each call of TRACE that names the drive.
kill_at_every_call() {    # from trace what arguments...
    local from=$1 trace=$2 what=$3
    shift 3
    local name n status
    while read -r name n; do
        rm -rf drive
        cp -a "$from" drive
        status=0
        strace -f -qq -o /dev/null -e trace="$name" -e inject="$name:signal=KILL:when=$n" \
            "$vantrel" "$@" > run.txt 2>&1 || status=$?
        if [ "$status" -ne 137 ]; then
            fail "$what killed at $name #$n: exits $status, not killed"
            cat run.txt
        fi
        kills=$((kills + 1))
        undo_and_compare "$what killed at $name #$n"
    done < <(calls_on_drive "$trace")
}

# The repair, killed at every call.
rm -rf drive
cp -a pristine drive
strace -f -qq -y -o repair-trace.txt -e trace="$calls" "$vantrel" repair E: > repair.txt 2>&1 ||
    { fail "the traced repair did not finish"; cat repair.txt; }
cp -a drive repaired
repair_calls=$(calls_on_drive repair-trace.txt | wc -l)
kill_at_every_call pristine repair-trace.txt repair repair E:

# The undo, killed at every call of a whole repair's undo, then undone again.
rm -rf drive
cp -a repaired drive
strace -f -qq -y -o undo-trace.txt -e trace="$calls" "$vantrel" undo E: --yes > undo.txt 2>&1 ||
    { fail "the traced undo did not finish"; cat undo.txt; }
snapshot drive > after.txt
cmp -s before.txt after.txt || { fail "the unkilled undo did not give the drive back"; diff before.txt after.txt || true; }
undo_calls=$(calls_on_drive undo-trace.txt | wc -l)
kill_at_every_call repaired undo-trace.txt undo undo E: --yes

echo "$kills kills: $repair_calls calls of the repair and $undo_calls of the undo on the drive; $failures failed"
[ "$failures" -eq 0 ]
