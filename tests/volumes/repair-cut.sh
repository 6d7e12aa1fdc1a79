# shellcheck shell=bash disable=SC2154 # sourced; vantrel, mnt and owner_env are the rig's
# Shared by the repair rigs (sourced, not run): a repair cut off part-way from outside, as a stick
# pulled out at that moment leaves it. strace kills the repair (SIGKILL, so nothing of the program
# runs after it) as it starts to write the journal line that marks step N done, right after that
# step's change: the journal then holds step N as started, and its change is on the drive.
#
# Where that write falls is learnt from a whole repair of the same stick, traced, which is undone
# straight away: the lines written are the same from run to run, and so is every write before them.
# strace counts a call's invocations for the injection per process (thread), so the writes are
# counted in the one that writes the journal.
#
# Needs from the rig: `vantrel`, `mnt` (the stick's mount point), `owner_env` (the words that run
# a command as the mount's owner) with as_owner, and pass, fail and expect_status.

# LeakSanitizer cannot run under a tracer (it traces the process itself): in a sanitizer build the
# traced repairs leave leak checking to the untraced runs of the rig.
traced_asan_options="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# learn_repair TRACE: a whole repair of the stick at $mnt, its writes traced into TRACE, then undone.
learn_repair() {
    ASAN_OPTIONS=$traced_asan_options strace -f -qq -o "$1" -e trace=write "${owner_env[@]}" "$vantrel" repair "$mnt" > "$1.repair.txt" 2>&1
    expect_status 0 $? "the traced whole repair"
    as_owner "$vantrel" undo "$mnt" --yes > "$1.undo.txt" 2>&1
    expect_status 0 $? "undo of the traced whole repair"
}

# done_write TRACE N: the ordinal, among the writes of the process that wrote it, of the write of
# the line that marks step N (1 first) done; nothing when the trace holds no such write.
done_write() {
    local line
    line=$(printf '"{\\"step\\":%d,\\"state\\":\\"done\\"}\\n"' $(($2 - 1)))
    line=$line awk '$2 ~ /^write\(/ { n[$1]++; if (index($0, ENVIRON["line"])) { print n[$1]; exit } }' "$1"
}

# cut_repair TRACE N OUT: the repair of the stick at $mnt, killed where TRACE's repair started to
# mark step N done, its output in OUT; checks that it was killed and that the newest journal on the
# stick ends with step N started.
cut_repair() {
    local trace=$1 step=$2 out=$3 write status=0 journals last
    write=$(done_write "$trace" "$step")
    if [ -z "$write" ]; then
        fail "the traced repair never marked step $step done"
        return
    fi
    ASAN_OPTIONS=$traced_asan_options strace -f -qq -o /dev/null -e trace=write -e inject="write:signal=KILL:when=$write" \
        "${owner_env[@]}" "$vantrel" repair "$mnt" > "$out" 2>&1 || status=$?
    expect_status 137 "$status" "the repair killed after step $step"
    journals=("$mnt"/VANTREL.QUARANTINE/*/journal.json)
    last=$(tail -n 1 "${journals[-1]}" 2>/dev/null)
    if [ "$last" = "$(printf '{"step":%d,"state":"started"}' $((step - 1)))" ]; then
        pass "the journal holds step $step as started"
    else
        fail "the journal does not end with step $step started: '$last'"
        cat "$out"
    fi
}
