#!/usr/bin/env bash
# inspect, repair and undo by the Windows build on a real Wine drive letter, the sticks of
# tests/volumes/stick-descriptions.sh that the FAT and NTFS rigs build too:
#
#   tests/windows/repair-on-wine-drive.sh WINDOWS_EXE GEN_SHORTCUT WORKDIR
#
# Each stick is a folder of this machine that Wine's letter V: is mapped to. Wine keeps a drive's
# DOS attributes as Windows' own calls set them: hidden and system in the user.DOSATTRIB extended
# attribute, read-only as a file without write permission; the sticks are given theirs the same
# way, and Wine's attrib reads them back before anything runs. GEN_SHORTCUT is the Linux build's
# shortcut writer. Every step is compared with a listing of names, attributes, bytes and times read
# from the folder itself. Exit status 0 when every check passed, 77 when the folder keeps no
# extended attributes, 1 otherwise.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
volumes=$(cd "$here/../volumes" && pwd)
wine=$(cd "$here/../../scripts/windows" && pwd)/wine-run.sh
: "${WINEPREFIX:?run under scripts/windows.sh, which makes the Wine prefix}"
exe=$(realpath "$1")
gen_shortcut=$(realpath "$2")
work=$(realpath -m "$3")
rm -rf "$work"
mkdir -p "$work/files" "$work/sticks"
cd "$work"
letter="$WINEPREFIX/dosdevices/v:"
trap 'rm -f "$letter"' EXIT
if ! setfattr -n user.probe -v 1 "$work" 2>/dev/null; then
    echo "repair-on-wine-drive: skipped: $work keeps no extended attributes, so Wine cannot keep DOS attributes there"
    exit 77
fi
started=$(date +%s)

# --- The sticks ---------------------------------------------------------------------------------
. "$volumes/stick-descriptions.sh"

# The DOS attributes of a path as Wine reads them: read-only (1) from the write permissions,
# hidden (2) and system (4) from user.DOSATTRIB ("0x..."), the folder bit (16) from the entry.
dos_attrib() {
    local bits=0 stored
    if [ -d "$1" ]; then bits=16; elif [ "$(stat -c %A -- "$1" | cut -c3)" = - ]; then bits=1; fi
    stored=$(getfattr -h --only-values -n user.DOSATTRIB -- "$1" 2>/dev/null || true)
    [ -n "$stored" ] && bits=$((bits | (stored & 6)))
    echo "$bits"
}
attrib_letters() {
    local bits=$1 letters="" i flag names=RHSD
    for i in 0 1 2 3; do
        flag=$(((bits >> (i < 3 ? i : 4)) & 1))
        if [ "$flag" -eq 1 ]; then letters+=${names:i:1}; else letters+=-; fi
    done
    echo "$letters"
}

stick_begin() { stick=$work/sticks/$1; mkdir -p "$stick"; }
stick_mkdir() { local path; for path; do mkdir -- "$stick/$path"; done; }
stick_copy() { cp -- "files/$1" "$stick/$2"; }
# As Windows' own calls leave them under Wine: read-only clears the write permissions; hidden and
# system go into user.DOSATTRIB. "Not content indexed" is NTFS's own; Wine keeps none.
stick_attrib() {
    local flags=$1 path now
    shift
    for path; do
        [[ $flags == *r* ]] && chmod a-w -- "$stick/$path"
        now=$(getfattr -h --only-values -n user.DOSATTRIB -- "$stick/$path" 2>/dev/null || echo 0)
        [[ $flags == *h* ]] && now=$((now | 2))
        [[ $flags == *s* ]] && now=$((now | 4))
        # Stored as Wine stores it: the text "0x6", which setfattr takes in double quotes.
        [ "$((now))" -ne 0 ] && setfattr -n user.DOSATTRIB -v "\"$(printf '0x%x' "$((now))")\"" -- "$stick/$path"
    done
    return 0
}
stick_end() { :; }

stick_every
built=$(date +%s)

# --- The checks ---------------------------------------------------------------------------------
set +e
. "$volumes/stick-checks.sh"
# vantrel.exe on V:, its output with Windows' line ends made Linux's.
on_v() {    # out command arguments...
    local out=$1 status=0
    shift
    "$wine" "$exe" "$@" > "$out.raw" 2>&1 || status=$?
    tr -d '\r' < "$out.raw" > "$out"
    return $status
}
use_stick() {
    ln -sfn "$work/sticks/$1" "$letter"
}
# Every entry with its attributes, its bytes' hash and its modification time to the 100 ns that
# Windows keeps of a time (the folder underneath keeps nanoseconds, which no Windows call sees).
snapshot() {    # stick file
    (
        cd "$work/sticks/$1"
        find . -print0 | sort -z | while IFS= read -r -d '' path; do
            local sum=folder bits
            [ -f "$path" ] && sum=$(sha256sum < "$path" | cut -c1-16)
            bits=$(dos_attrib "$path")
            printf '%s|%s %#04x|%s|modified %s\n' "$path" "$(attrib_letters "$bits")" "$bits" "$sum" \
                "$(stat -c %y -- "$path" | sed -E 's/^([^.]*\.[0-9]{7})[0-9]*/\1/')"
        done
    ) > "$2"
}

# Wine's mount manager reads its letters when the server starts: restart it to see V:.
use_stick infected
/usr/lib/wine/wineserver -k || true
/usr/lib/wine/wineserver -p >/dev/null 2>&1 </dev/null || true
"$wine" cmd /c exit >/dev/null 2>&1 || true
# The fixture's attributes are the ones Windows' own attrib sees.
seen=$("$wine" cmd /c attrib 'V:\autorun.inf' | tr -d '\r' | cut -c1-11)
if [[ $seen == *R* && $seen == *H* && $seen == *S* ]]; then pass "attrib sees autorun.inf read-only, hidden and system"; else fail "attrib sees '$seen'"; fi
seen=$("$wine" cmd /c attrib 'V:\Photos' | tr -d '\r' | cut -c1-11)
if [[ $seen == *H* && $seen == *S* && $seen != *R* ]]; then pass "attrib sees Photos hidden and system"; else fail "attrib sees '$seen'"; fi

# The words stick-checks.sh needs: the stick is the folder V: is mapped to, always at hand.
stick_open() { use_stick "$1"; }
stick_close() { :; }
vantrel_on() {    # name out verb [arguments]
    local out=$2 verb=$3
    shift 3
    on_v "$out" "$verb" 'V:\' "$@"
}

check_every_stick

# A stick whose folders lead back up to its root. Wine shows a link of the folder underneath as the
# folder it leads to (a Windows volume would show a reparse point, which is never followed), so
# here the loop reaches the program as a damaged FAT directory pointing back at its parent does:
# inspect walks each folder once and ends.
stick_begin loop
stick_mkdir Docs
stick_copy letter.txt Docs/letter.txt
ln -s .. "$stick/Docs/up"
stick_attrib hs Docs
use_stick loop
status=0
timeout 120 "$wine" "$exe" inspect 'V:\' > loop-inspect.raw 2>&1 || status=$?
tr -d '\r' < loop-inspect.raw > loop-inspect.txt
expect_status 4 $status "inspect of the stick whose folders loop"
expect_line loop-inspect.txt '^SUSPICIOUS +-HSD- +Docs$' "the hidden folder on the looping stick is reported"
if [ "$(grep -c 'Docs' loop-inspect.txt)" -le 3 ]; then pass "the loop is walked once"; else fail "the loop is walked more than once"; cat loop-inspect.txt; fi

echo "repair-on-wine-drive: sticks built in $((built - started)) s, all in $(($(date +%s) - started)) s; failures: $failures"
[ "$failures" -eq 0 ]
