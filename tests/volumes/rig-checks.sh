# Shared by the case scripts (sourced, not run): booting the guest and counting failed checks.
# Needs `here` (this folder) to be set by the script that sources it.

# boot_guest NAME RESULTS SCRIPT IMAGE...: runs SCRIPT in a guest on the images, its output in
# RESULTS, and sets boot_seconds. A guest that did not run at all (no kernel, no modules, no room,
# a timeout) ends the calling script with a failure and the reason, never a skip.
boot_guest() {
    local name=$1 results=$2 started status
    shift 2
    started=$(date +%s)
    status=0
    "$here/uml-boot.sh" --timeout 600 "$results" "$@" || status=$?
    boot_seconds=$(($(date +%s) - started))
    if [ "$status" -ge 90 ]; then
        echo "$name: FAILED: the guest did not run (status $status)" >&2
        cat "$results" >&2 || true
        exit 1
    fi
}

failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}
