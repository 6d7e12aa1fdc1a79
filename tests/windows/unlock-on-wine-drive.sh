#!/usr/bin/env bash
# The unlock on a real Windows drive letter: Wine's letter V: mapped to a folder that holds an
# autorun.inf made read-only, hidden and system by Windows' own attrib (Wine keeps the attributes in
# the user.DOSATTRIB extended attribute). `vantrel drives` lists the letter, `vantrel unlock V:`
# clears the attributes and deletes the file, the user's file beside it stays, and a second unlock
# has nothing to remove.
#   unlock-on-wine-drive.sh WINDOWS_EXE
set -euo pipefail
exe=$1
wine=$(cd "$(dirname "$0")/../../scripts/windows" && pwd)/wine-run.sh
: "${WINEPREFIX:?run under scripts/windows.sh, which makes the Wine prefix}"
stick=$(mktemp -d)
letter="$WINEPREFIX/dosdevices/v:"
trap 'rm -f "$letter"; rm -rf "$stick"' EXIT
if ! setfattr -n user.probe -v 1 "$stick" 2>/dev/null; then
    echo "the folder for the drive keeps no extended attributes, so Wine cannot keep DOS attributes there"
    exit 77
fi
printf '[autorun]\r\nopen=RECYCLER\\S-1-5-21\\x.exe\r\n' >"$stick/autorun.inf"
printf 'the user'"'"'s notes\r\n' >"$stick/notes.txt"
ln -sfn "$stick" "$letter"
# Wine's mount manager reads its letters when the server starts: restart it to see V:.
/usr/lib/wine/wineserver -k || true
# The server lives on: it must not hold the output of the test that started it.
/usr/lib/wine/wineserver -p >/dev/null 2>&1 </dev/null || true
"$wine" cmd /c exit >/dev/null 2>&1 || true
failures=0
check() {
    if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}

# Wine's attrib takes one attribute a call.
for flag in +r +h +s; do
    "$wine" cmd /c attrib "$flag" 'V:\autorun.inf' >/dev/null
done
attributes=$("$wine" cmd /c attrib 'V:\autorun.inf' | tr -d '\r' | cut -c1-11)
check "attrib set read-only, hidden and system ($attributes)" '[[ "$attributes" == *R* && "$attributes" == *H* && "$attributes" == *S* ]]'
drives=$("$wine" "$exe" drives 2>/dev/null | tr -d '\r')
check "drives lists V:" 'grep -q "^V:\\\\	" <<<"$drives"'
status=0
output=$("$wine" "$exe" unlock V: 2>&1) || status=$?
check "unlock exits 0 (removed): $output" '[ $status -eq 0 ]'
check "autorun.inf is gone" '[ ! -e "$stick/autorun.inf" ]'
check "the user's file stays" '[ -f "$stick/notes.txt" ]'
status=0
"$wine" "$exe" unlock V: >/dev/null 2>&1 || status=$?
check "a second unlock has nothing to remove (exit 3)" '[ $status -eq 3 ]'
[ $failures -eq 0 ]
