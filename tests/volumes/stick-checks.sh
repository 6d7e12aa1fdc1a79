# shellcheck shell=bash disable=SC2154 # sourced; the rig defines the words below
# The checks the repair rigs make of each stick of stick-descriptions.sh (sourced, not run), the
# same whatever holds the stick. Each check counts its own failure in `failures`; the run goes on
# to the end.
#
# Needs from the rig, for a stick NAME:
#   stick_open NAME                 the stick ready for vantrel (mounted, or given a drive letter)
#   stick_close NAME WHAT           the stick put away after WHAT (unmounted and checked, say)
#   vantrel_on NAME OUT VERB ARGS   vantrel VERB on the stick's root with ARGS, its output in OUT;
#                                   returns its exit status
#   snapshot NAME FILE              every entry of the stick with its attributes as "|LETTERS 0xBITS|",
#                                   its bytes' hash and its modification time
# It is sourced where the checks begin, after `set +e`.

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }
expect_status() {    # wanted actual what
    if [ "$2" -eq "$1" ]; then pass "$3 exits $1"; else fail "$3 exits $2, not $1"; fi
}
expect_line() {    # file pattern what
    if grep -qE -- "$2" "$1"; then pass "$3"; else fail "$3: no line matching '$2' in $1"; cat "$1"; fi
}
same_listing() {    # before after what
    if cmp -s "$1" "$2"; then
        pass "$3: names, attributes, bytes and times as before"
    else
        fail "$3: the drive differs"; diff "$1" "$2"
    fi
}
entry_of() {    # listing path: the entry's line without its times
    awk -F'|' -v path="./$2" '$1 == path { print $1 "|" $2 "|" $3; exit }' "$1"
}
pattern_of() { sed 's/[][\.*^$+?(){}|/]/\\&/g' <<<"$1"; }

# One stick through inspect, repair, a second inspect and undo. Its payloads (by name) must end in
# the quarantine with read-only, hidden and system cleared, its shown items without hidden and
# system, its kept items with their bytes and attributes; a stick with nothing to do must not change.
check_stick() {    # name inspect-status repair-status
    local name=$1 item line status
    local -n payloads=${name}_payloads shown=${name}_shown kept=${name}_kept
    snapshot "$name" "$name-before.txt"

    stick_open "$name"
    status=0; vantrel_on "$name" "$name-inspect.txt" inspect || status=$?
    expect_status "$2" "$status" "inspect of the $name stick"
    cat "$name-inspect.txt"
    for item in "${payloads[@]}"; do
        expect_line "$name-inspect.txt" "^MALICIOUS +[-RHSDA]{5} +(.*\\\\)?$(pattern_of "$item")\$" "$name: $item is malicious"
    done
    for item in "${shown[@]}"; do
        expect_line "$name-inspect.txt" "^SUSPICIOUS +[-RHSDA]{5} +$(pattern_of "${item//\//\\}")\$" "$name: the hidden $item is reported"
    done
    stick_close "$name" "inspect of the $name stick"
    snapshot "$name" "$name-after-inspect.txt"
    same_listing "$name-before.txt" "$name-after-inspect.txt" "inspect of the $name stick"

    stick_open "$name"
    status=0; vantrel_on "$name" "$name-repair.txt" repair || status=$?
    expect_status "$3" "$status" "repair of the $name stick"
    cat "$name-repair.txt"
    status=0; vantrel_on "$name" "$name-again.txt" inspect || status=$?
    expect_status 0 "$status" "a second inspect of the $name stick"
    stick_close "$name" "repair of the $name stick"
    snapshot "$name" "$name-after-repair.txt"
    if [ "$3" -eq 3 ]; then
        same_listing "$name-before.txt" "$name-after-repair.txt" "repair of the $name stick"
        return
    fi
    for item in "${payloads[@]}"; do
        line=$(grep -E "^\./VANTREL\.QUARANTINE/[0-9]{8}-[0-9]{6}/$(pattern_of "$item")\.quarantined\|" "$name-after-repair.txt" || true)
        if [ -z "$line" ]; then
            fail "$name: $item is not in the quarantine"
        elif [[ $(cut -d'|' -f2 <<<"$line") == [-][-][-]* ]]; then
            pass "$name: $item is in the quarantine, read-only, hidden and system cleared"
        else
            fail "$name: $item is in the quarantine with its attributes: $line"
        fi
        if grep -v '^\./VANTREL\.QUARANTINE/' "$name-after-repair.txt" | grep -qE "/$(pattern_of "$item")\|"; then
            fail "$name: $item is left in place"
        fi
    done
    # Made visible is hidden and system cleared, and every other attribute the volume keeps as it was.
    local was now
    for item in "${shown[@]}"; do
        line=$(entry_of "$name-after-repair.txt" "$item")
        was=$(entry_of "$name-before.txt" "$item" | cut -d'|' -f2 | cut -d' ' -f2)
        now=$(cut -d'|' -f2 <<<"$line" | cut -d' ' -f2)
        if [[ -n $was && -n $now && $((now)) -eq $((was & ~6)) ]]; then
            pass "$name: $item is visible, its other attributes kept"
        else
            fail "$name: $item is not visible or lost attributes: $was became '$line'"
        fi
    done
    for item in "${kept[@]}"; do
        line=$(entry_of "$name-before.txt" "$item")
        if [ -n "$line" ] && [ "$line" = "$(entry_of "$name-after-repair.txt" "$item")" ]; then
            pass "$name: $item keeps its bytes and attributes"
        else
            fail "$name: $item changed: '$line' became '$(entry_of "$name-after-repair.txt" "$item")'"
        fi
    done

    stick_open "$name"
    status=0; vantrel_on "$name" "$name-undo.txt" undo --yes || status=$?
    expect_status 0 "$status" "undo on the $name stick"
    cat "$name-undo.txt"
    stick_close "$name" "undo on the $name stick"
    snapshot "$name" "$name-after-undo.txt"
    same_listing "$name-before.txt" "$name-after-undo.txt" "undo on the $name stick"
}

# Every stick stick_every built, with the exit status inspect and repair give each: 4 findings, 0
# done; 0 clean, 3 nothing to do.
check_every_stick() {
    check_stick infected 4 0
    check_stick conficker 4 0
    check_stick conficker_unlocked 4 0
    check_stick labelonly 0 3
    check_stick families 4 0
    check_stick clean 0 3
    check_stick deep 4 0
}
