#!/usr/bin/env bash
# qm54.exe under Wine against qm54-sim, through a COM port that Wine maps to the simulator's
# pseudo-terminal: upload, download --verify, report --text, new, show and diff (of two files and
# against the repeater), each compared byte for byte
# (files, output and exit status; the messages but for their line ends) with what the Linux tool gives on the same simulated repeater;
# then the port's refusals: a port that does not exist, and a port another copy holds.
# Prints what each step costs, Wine's first start included.
#
# usage: tests/wine/tool_e2e.sh QM54_EXE QM54 QM54_SIM
# WINEPREFIX, when set, is used as it is (a prefix made before saves Wine's first start);
# otherwise a new one is made in the temporary folder and removed with it. QM54_KEEP=1 keeps
# the temporary folder (both sides' files and output) for a look after a failure.
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 QM54_EXE QM54 QM54_SIM" >&2
  exit 2
fi
exe=$(realpath "$1")
qm54=$(realpath "$2")
sim=$(realpath "$3")
command -v wine >/dev/null || { echo "tool_e2e: wine is missing" >&2; exit 1; }

work=$(mktemp -d /tmp/qm54-wine-e2e.XXXXXX)
sim_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  [ -n "${WINEPREFIX:-}" ] && WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null
  if [ "${QM54_KEEP:-0}" = 1 ]; then echo "tool_e2e: kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

own_prefix=0
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX=$work/prefix
  own_prefix=1
fi
export WINEDEBUG=-all
# No .NET or HTML engine is needed: not offering to install them makes the first start shorter.
export WINEDLLOVERRIDES="mscoree,mshtml="
export QM54_FAST_WAITS=1

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
now() { date +%s.%N; }
cost() { awk -v s="$2" -v e="$(now)" -v n="$1" 'BEGIN { printf "  %-34s %6.2f s\n", n, e - s }'; }

# The Linux tool keeps its settings, backups and traces in the temporary folder.
mkdir -p "$work/linux" "$work/win" "$work/home"
export QM54WIN_HOME=$work/home XDG_DATA_HOME=$work/home XDG_STATE_HOME=$work/home XDG_CONFIG_HOME=$work/home
# The Windows tool keeps its settings beside itself and the rest in the prefix's user folders.
cp "$exe" "$work/win/qm54.exe"
run_linux() { (cd "$work/linux" && "$qm54" "$@"); }
run_win() {
  (cd "$work/win" && env -u QM54WIN_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CONFIG_HOME wine qm54.exe "$@")
}

echo "Wine end to end ($(wine --version))"
t=$(now)
# One Wine server for the whole run: started anew for a command after a pause, it would cost a
# start each time and write its state to that command's error output as it ends.
mkdir -p "$WINEPREFIX"
wineserver -k 2>/dev/null || true
wineserver -p 2>"$work/wineserver.log"
wineboot -i >/dev/null 2>&1 || true
if [ "$own_prefix" = 1 ]; then cost "Wine's first start (new prefix)" "$t"; else cost "Wine's start (given prefix)" "$t"; fi
t=$(now)
wine cmd /c exit >/dev/null 2>&1 || true
cost "a Wine program's start" "$t"

# Starts the simulator with the given options and COM5 linked to its terminal; sets pts.
start_sim() {
  rm -f "$WINEPREFIX/dosdevices/com5"
  "$sim" --link "$WINEPREFIX/dosdevices/com5" "$@" >"$work/sim.out" 2>"$work/sim.err" &
  sim_pid=$!
  for _ in $(seq 100); do
    pts=$(head -n 1 "$work/sim.out" 2>/dev/null || true)
    [ -n "$pts" ] && [ -L "$WINEPREFIX/dosdevices/com5" ] && return 0
    sleep 0.1
  done
  echo "tool_e2e: qm54-sim did not start: $(cat "$work/sim.err")" >&2
  exit 1
}
stop_sim() {
  kill "$sim_pid" 2>/dev/null || true
  wait "$sim_pid" 2>/dev/null || true
  sim_pid=
}

# Runs one verb on both sides, each against a simulator started with the given options, and
# compares exit status, standard output and standard error. Usage: both NAME "SIM OPTIONS" ARGS...
# (ARGS may hold @PORT, replaced by each side's port.)
both() {
  local name=$1 options=$2 side status
  shift 2
  for side in linux win; do
    # shellcheck disable=SC2086
    start_sim $options
    local args=() a
    for a in "$@"; do
      if [ "$a" = @PORT ]; then
        if [ $side = linux ]; then args+=("$pts"); else args+=(COM5); fi
      else
        args+=("$a")
      fi
    done
    t=$(now)
    status=0
    if [ $side = linux ]; then
      run_linux "${args[@]}" >"$work/$side/$name.out" 2>"$work/$side/$name.err" || status=$?
    else
      run_win "${args[@]}" >"$work/$side/$name.out" 2>"$work/$side/$name.err" || status=$?
    fi
    echo "$status" >"$work/$side/$name.status"
    cost "$name ($side)" "$t"
    stop_sim
    [ -f "$work/saved.Q54" ] && mv "$work/saved.Q54" "$work/$side/$name.saved.Q54"
  done
  for part in status out; do
    cmp -s "$work/linux/$name.$part" "$work/win/$name.$part" ||
      fail "$name: the $part differs: $(diff "$work/linux/$name.$part" "$work/win/$name.$part" | head -5)"
  done
  # Messages end their lines as each system does.
  tr -d '\r' <"$work/win/$name.err" | cmp -s "$work/linux/$name.err" - ||
    fail "$name: the messages differ: $(tr -d '\r' <"$work/win/$name.err" | diff "$work/linux/$name.err" - | head -5)"
}
same_file() {
  cmp -s "$work/linux/$1" "$work/win/$1" || fail "$1 differs between the Linux and the Windows tool"
  [ -s "$work/win/$1" ] || fail "$1 is missing or empty"
}

both upload "--band uhf" upload --port @PORT -o up.Q54
same_file up.Q54
[ "$(cat "$work/win/upload.status")" = 0 ] || fail "upload failed: $(cat "$work/win/upload.err")"

run_linux new dl.Q54 --band uhf >/dev/null
cp "$work/linux/dl.Q54" "$work/win/dl.Q54"
both download "--band uhf --save $work/saved.Q54" download dl.Q54 --port @PORT --verify
same_file download.saved.Q54
[ "$(cat "$work/win/download.status")" = 0 ] || fail "download --verify failed: $(cat "$work/win/download.err")"
cmp -s "$work/win/download.saved.Q54" "$work/win/up.Q54" && fail "the download left the repeater's image as it was"

for side in linux win; do
  t=$(now)
  status=0
  if [ $side = linux ]; then
    run_linux report up.Q54 --text --date 2026-01-15 >"$work/$side/report.txt" 2>"$work/$side/report.err" || status=$?
  else
    run_win report up.Q54 --text --date 2026-01-15 >"$work/$side/report.txt" 2>"$work/$side/report.err" || status=$?
  fi
  [ $status = 0 ] || fail "report --text ($side) ended with $status: $(cat "$work/$side/report.err")"
  cost "report --text ($side)" "$t"
done
same_file report.txt

# What needs no repeater: a new file, show, and diff of two files; diff against the repeater.
for side in linux win; do
  t=$(now)
  runner=run_$side
  status=0
  $runner new site.Q54 --band vhf >/dev/null 2>"$work/$side/new.err" || status=$?
  [ $status = 0 ] || fail "new ($side) ended with $status: $(cat "$work/$side/new.err")"
  $runner show site.Q54 >"$work/$side/show.txt" 2>&1 || fail "show ($side) failed"
  status=0
  $runner diff up.Q54 dl.Q54 >"$work/$side/diff.txt" 2>&1 || status=$?
  echo "$status" >>"$work/$side/diff.txt"
  cost "new, show, diff ($side)" "$t"
done
same_file site.Q54
same_file show.txt
same_file diff.txt
both diffport "--band uhf" diff up.Q54 --port @PORT

# A port that does not exist, and one that another copy of the tool holds: refused with the
# system's reason; the held port's exchange goes on undisturbed.
t=$(now)
status=0
run_win upload --port COM77 -o none.Q54 >/dev/null 2>"$work/win/missing.err" || status=$?
[ $status = 1 ] || fail "an upload from COM77 ended with $status"
grep -q "Problem on COM port" "$work/win/missing.err" || fail "COM77: $(cat "$work/win/missing.err")"
grep -q "COM77 does not exist" "$work/win/missing.err" || fail "COM77: $(cat "$work/win/missing.err")"
cost "a missing port refused" "$t"

t=$(now)
start_sim --band uhf --baud 9600
mkdir -p "$work/win/held"
run_win upload --port COM5 -o held/up.Q54 >/dev/null 2>"$work/win/holder.err" &
holder=$!
sleep 1.5
status=0
run_win upload --port COM5 -o second.Q54 >/dev/null 2>"$work/win/second.err" || status=$?
holder_status=0
wait $holder || holder_status=$?
stop_sim
[ $status = 1 ] || fail "a second upload from a held COM5 ended with $status"
grep -q "COM5 is held by another program" "$work/win/second.err" || fail "held COM5: $(cat "$work/win/second.err")"
[ $holder_status = 0 ] || fail "the first upload was disturbed: $(cat "$work/win/holder.err")"
cmp -s "$work/win/held/up.Q54" "$work/win/up.Q54" || fail "the first upload read a different image"
[ ! -e "$work/win/second.Q54" ] || fail "the refused upload wrote its file"
cost "a held port refused" "$t"

# The port list from the registry: the device map's ports, the two cables labelled. (The entries
# go into the prefix's registry, which is this test's.)
t=$(now)
cat >"$work/win/ports.reg" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM]
"\\Device\\USBSER000"="COM12"
"\\Device\\VCP0"="COM7"
"\\Device\\VCP1"="COM8"
"\\Device\\Modem0"="COM9"

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Enum\FTDIBUS\VID_0403+PID_6001+A1\0000]
"FriendlyName"="LXC-33 (COM7)"
REG
(cd "$work/win" && wine regedit /S ports.reg >/dev/null 2>&1) || fail "regedit did not take the test's ports"
run_win ports 2>&1 | tr -d '\r' | grep -E '^COM(7|8|9|12)( |$)' >"$work/win/ports.out" || true
printf 'COM7   (LXC-33)\nCOM8\nCOM12   (LXC-31)\n' >"$work/linux/ports.out"
cmp -s "$work/linux/ports.out" "$work/win/ports.out" ||
  fail "ports: $(diff "$work/linux/ports.out" "$work/win/ports.out")"
cost "ports from the registry" "$t"

if [ $failures -gt 0 ]; then
  echo "tool_e2e: $failures failed"
  exit 1
fi
echo "tool_e2e: qm54.exe under Wine gives what the Linux tool gives"
