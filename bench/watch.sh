#!/usr/bin/env bash
# The watch measured as a user meets it, on private buses (no display, no real udisks2, no mount):
# - the time from udisks2's signal that a stick was mounted to the watch's Notify call for it (both
#   seen by dbus-monitor on one clock), over RUNS plugs of the shortcut-worm stick, beside its partner,
#   `vantrel inspect` of the same stick from start to end (hyperfine); prints both medians and the ratio;
# - the watch's resident memory and CPU time over IDLE seconds with nothing plugged, with udisks2 on
#   the bus and with the mount table instead, and its memory after the plugs.
#
#   bench/watch.sh [BUILD_FOLDER] [RUNS] [IDLE]    # defaults: build/release, 21 runs, 60 seconds
#
# Build first: cmake --build BUILD_FOLDER --target vantrel fake_udisks
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build/release}
runs=${2:-21}
idle=${3:-60}
vantrel=$folder/app/vantrel
fake=$folder/bench/fake_udisks
for program in "$vantrel" "$fake"; do
    [ -x "$program" ] || { echo "watch: $program is missing; build the targets vantrel and fake_udisks" >&2; exit 1; }
done
for tool in hyperfine jq dbus-daemon dbus-monitor; do
    command -v "$tool" >/dev/null || { echo "watch: $tool is missing; run scripts/setup.sh" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-watch.XXXXXX")
pids=()
cleanup()
{
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

bus()
{
    cat > "$work/$1.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>$1</type>
  <listen>unix:dir=$work</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/><allow own="*"/><allow send_type="method_call"/><allow send_type="signal"/>
    <allow send_requested_reply="true" send_type="method_return"/>
    <allow send_requested_reply="true" send_type="error"/>
    <allow receive_type="method_call"/><allow receive_type="method_return"/>
    <allow receive_type="error"/><allow receive_type="signal"/>
  </policy>
</busconfig>
CONF
    dbus-daemon --config-file="$work/$1.conf" --fork --print-address=1 --print-pid=3 3>>"$work/bus.pids"
}
system=$(bus system)
session=$(bus session)
while read -r pid; do pids+=("$pid"); done < "$work/bus.pids"
stick=$work/stick
mkdir "$stick"
"$fake" --make-stick "$stick"
mkdir -m 700 "$work/runtime"

# Resident kB and CPU ticks of a process, read from /proc.
rss() { awk '/VmRSS/{print $2}' "/proc/$1/status"; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
idleFigures()
{
    local pid=$1 before after
    before=$(ticks "$pid")
    sleep "$idle"
    after=$(ticks "$pid")
    echo "RSS $(rss "$pid") kB, CPU $((after - before)) ticks of $(getconf CLK_TCK)/s over ${idle} s"
}
startWatch()
{
    DBUS_SYSTEM_BUS_ADDRESS=$1 DBUS_SESSION_BUS_ADDRESS=$session XDG_RUNTIME_DIR=$work/runtime \
        QT_QPA_PLATFORM=offscreen "$vantrel" watch > "$work/watch-$2.log" 2>&1 &
    echo $!
}

# With udisks2 on the bus.
mkfifo "$work/plugs"
"$fake" "$system" < "$work/plugs" &
pids+=($!)
exec 3>"$work/plugs"
dbus-monitor --address "$system" --profile "type='signal',member='PropertiesChanged'" > "$work/mounts.log" 2>&1 &
pids+=($!)
dbus-monitor --address "$session" --profile "type='method_call',member='Notify'" > "$work/notifies.log" 2>&1 &
pids+=($!)
watch=$(startWatch "$system" udisks)
pids+=("$watch")
sleep 2
echo "watch idle with udisks2: $(idleFigures "$watch")"
for _ in $(seq "$runs"); do
    echo "plug $stick" >&3
    sleep 1
    echo unplug >&3
    sleep 0.5
done
echo "watch after $runs sticks: RSS $(rss "$watch") kB"
kill "$watch"

latency=$(paste <(awk -F'\t' '$1 == "sig" && $8 == "PropertiesChanged" {print $2}' "$work/mounts.log") \
                <(awk -F'\t' '$1 == "mc" && $8 == "Notify" {print $2}' "$work/notifies.log") |
          awk 'NF == 2 {printf "%.3f\n", ($2 - $1) * 1000}' | sort -n)
count=$(echo "$latency" | grep -c . || true)
[ "$count" -eq "$runs" ] || { echo "watch: $count notifications for $runs sticks" >&2; exit 1; }
median=$(echo "$latency" | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}')
hyperfine -N -i --runs "$runs" --export-json "$work/inspect.json" "$vantrel inspect $stick" > /dev/null 2>&1
inspect=$(jq '.results[0].median * 1000' "$work/inspect.json")
printf "mount to notification: median %.1f ms over %d sticks\n" "$median" "$runs"
printf "vantrel inspect of the same stick: median %.1f ms\n" "$inspect"
awk -v m="$median" -v i="$inspect" 'BEGIN {printf "ratio watch / inspect: %.2f\n", m / i}'

# Without udisks2: the mount table is read every two seconds and on every change.
watch=$(startWatch "unix:path=$work/nothing-here" mounts)
pids+=("$watch")
sleep 2
echo "watch idle with the mount table: $(idleFigures "$watch")"
