#!/usr/bin/env bash
# Start-up benchmark of a Windows program under Wine, side by side with a bare Win32 program that
# shows one empty 663x487 window (bare_window.exe, built with every Windows build).
#
#   bench/win32/startup.sh [-n RUNS] [-s SECONDS] [-b BASELINE.exe] [-d FOLDER] [-k] PROGRAM.exe [-- ARGS...]
#
#   -n RUNS      measured starts of each program (default 7), alternating baseline and program, after
#                one start of each that is not measured (it fills Wine's and the disk's caches)
#   -s SECONDS   how long each program runs after its window shows, so that it paints and settles,
#                before its peak memory is read and it is ended (default 2)
#   -b EXE       the baseline (default: build/windows/bench/win32/bare_window.exe of this repository)
#   -d FOLDER    copied beside the program before the first start (e.g. its settings, so that it
#                opens its main window rather than asking for something first)
#   -k           for kitsmith.exe: its settings beside it, naming a copy of examples/Tribes2 as the
#                game folder, so that every start opens the main window
#   ARGS         passed to the program
#
# Measured per start: (a) the time from starting `wine PROGRAM.exe` until a top-level window of that
# process is mapped on the X display (polled every 10 ms with xdotool); (b) the peak working set, the
# VmHWM of the Linux process that runs the .exe, read after the settle time. Printed: the medians of
# both, their ratio, and the size of each file. Every start's own figures go to standard error.
#
# Each program runs from a copy in a temporary folder, since Kitsmith keeps its files beside itself.
# Runs in its own Xvfb (xvfb-run -a) and a temporary Wine prefix, with a persistent wineserver so
# that no start pays for the server; set WINEPREFIX to reuse a prefix (its wineserver is ended at
# the end). Needs: wine, xvfb-run (xvfb, xauth) and xdotool.
#
# Example, after `cmake --workflow --preset windows`:
#   bench/win32/startup.sh -k build/windows/bin/kitsmith.exe
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
runs=7
settle=2
baseline=$here/../../build/windows/bench/win32/bare_window.exe
setup=
kitsmith=
usage() { sed -n '5,6p' "$0" | sed 's/^# *//' >&2; exit 2; }
while getopts "n:s:b:d:kh" opt; do
  case $opt in
    n) runs=$OPTARG ;;
    s) settle=$OPTARG ;;
    b) baseline=$OPTARG ;;
    d) setup=$OPTARG ;;
    k) kitsmith=1 ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || usage
program=$1
shift
[ "${1:-}" = "--" ] && shift
args=("$@")
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "startup.sh: -n needs a positive whole number" >&2; exit 2; }
for f in "$program" "$baseline"; do
  [ -f "$f" ] || { echo "startup.sh: no such program: $f" >&2; exit 2; }
done
[ -z "$setup" ] || [ -d "$setup" ] || { echo "startup.sh: no such folder: $setup" >&2; exit 2; }
for tool in wine wineserver xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "startup.sh: $tool is missing (apt-get install wine xvfb xauth xdotool)" >&2; exit 2; }
done

# A display of our own: the same empty screen for every start, and nothing of the user's in the way.
if [ -z "${KS_STARTUP_XVFB:-}" ]; then
  exec env KS_STARTUP_XVFB=1 xvfb-run -a -s "-screen 0 1600x1200x24" bash "$0" -n "$runs" -s "$settle" \
    -b "$(realpath "$baseline")" ${setup:+-d "$(realpath "$setup")"} ${kitsmith:+-k} "$(realpath "$program")" -- "${args[@]}"
fi

work=$(mktemp -d /tmp/kitsmith-startup.XXXXXX)
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX=$work/prefix
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe,mscoree,mshtml=d"
running=
cleanup() {
  if [ -n "$running" ]; then kill "$running" 2>/dev/null || true; fi
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$WINEPREFIX" "$work/program" "$work/baseline"
cp "$program" "$work/program/"
cp "$baseline" "$work/baseline/"
[ -z "$setup" ] || cp -a "$setup/." "$work/program/"
if [ -n "$kitsmith" ]; then
  cp -a "$here/../../examples/Tribes2" "$work/Tribes2"
  # Wine shows the root of the Linux file system as drive Z:.
  game="Z:$(echo "$work/Tribes2/" | tr / '\\')"
  printf '%s\r\n' "// [QZW]-Kitsmith v1.0" "// x" "//" "// Configfile" "//" "// Do not change anything at all :-)" "//" \
    "Lang=E" "Tribes2=$game" >"$work/program/kitsmith.dat"
fi
echo "Preparing the Wine prefix $WINEPREFIX ..." >&2
wineserver -p
wine cmd.exe /c exit >/dev/null 2>&1

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Starts one program and prints "<milliseconds to its window> <peak kB>".
measure() {
  local folder=$1 exe=$2
  shift 2
  local start window= pid elapsed hwm
  start=$(now_ms)
  (cd "$folder" && exec wine "$folder/$exe" "$@") >/dev/null 2>&1 &
  pid=$!
  running=$pid
  while [ -z "$window" ]; do
    # An ended child stays a zombie until waited for: look at its state, not only its existence.
    if [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null || true)" = Z ] || ! kill -0 "$pid" 2>/dev/null; then
      echo "startup.sh: $exe ended without showing a window" >&2
      return 1
    fi
    if [ $(( $(now_ms) - start )) -gt 60000 ]; then
      echo "startup.sh: $exe showed no window within a minute" >&2
      return 1
    fi
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] || sleep 0.01
  done
  elapsed=$(( $(now_ms) - start ))
  sleep "$settle"
  hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  running=
  echo "$elapsed $hwm"
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

p_name=$(basename "$program")
b_name=$(basename "$baseline")
measure "$work/baseline" "$b_name" >/dev/null
measure "$work/program" "$p_name" "${args[@]}" >/dev/null
: >"$work/baseline.txt"
: >"$work/program.txt"
for i in $(seq 1 "$runs"); do
  b=$(measure "$work/baseline" "$b_name")
  p=$(measure "$work/program" "$p_name" "${args[@]}")
  echo "$b" >>"$work/baseline.txt"
  echo "$p" >>"$work/program.txt"
  read -r bt bm <<<"$b"
  read -r pt pm <<<"$p"
  printf 'start %2d: %-20s %5d ms %7d kB   %-20s %5d ms %7d kB\n' "$i" "$b_name" "$bt" "$bm" "$p_name" "$pt" "$pm" >&2
done

bt=$(cut -d' ' -f1 "$work/baseline.txt" | median)
bm=$(cut -d' ' -f2 "$work/baseline.txt" | median)
pt=$(cut -d' ' -f1 "$work/program.txt" | median)
pm=$(cut -d' ' -f2 "$work/program.txt" | median)
bs=$(stat -c %s "$baseline")
ps=$(stat -c %s "$program")
awk -v runs="$runs" -v wine="$(wine --version)" -v pn="$p_name" -v bn="$b_name" -v pt="$pt" -v bt="$bt" -v pm="$pm" -v bm="$bm" \
    -v ps="$ps" -v bs="$bs" 'BEGIN {
  printf "Medians of %d starts each, under Wine %s\n", runs, wine
  printf "%-28s %16s %16s %8s\n", "", pn, bn, "ratio"
  printf "%-28s %13.0f ms %13.0f ms %8.2f\n", "start-up to visible window", pt, bt, pt / bt
  printf "%-28s %13.1f MB %13.1f MB %8.2f\n", "peak working set (VmHWM)", pm / 1024, bm / 1024, pm / bm
  printf "%-28s %13.2f MB %13.2f MB %8.2f\n", "file size", ps / 1048576, bs / 1048576, ps / bs
}'
