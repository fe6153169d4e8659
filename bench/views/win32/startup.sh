#!/usr/bin/env bash
# Start-up benchmark of a Windows program under Wine, side by side with two bare Win32 programs built
# with every Windows build: bare_window.exe shows one empty 663x487 window, bare_text_window.exe the
# same window with a line of text in Verdana.
#
#   bench/views/win32/startup.sh [-n RUNS] [-s SECONDS] [-b BASELINE.exe] [-t TEXT_BASELINE.exe] [-d FOLDER] [-k] PROGRAM.exe [-- ARGS...]
#
#   -n RUNS      measured starts of each program (default 7), alternating baseline, text baseline and
#                program, after one start of each that is not measured (it fills Wine's and the disk's
#                caches)
#   -s SECONDS   how long each program runs after its window shows, so that it paints and settles,
#                before its peak memory is read and it is ended (default 2)
#   -b EXE       the baseline (default: build/windows/bench/views/win32/bare_window.exe of this repository)
#   -t EXE       the second baseline (default: bare_text_window.exe beside the baseline)
#   -d FOLDER    copied beside the program before the first start (e.g. its settings, so that it
#                opens its main window rather than asking for something first)
#   -k           for kitsmith.exe: its settings beside it, naming a copy of examples/Tribes2 as the
#                game folder, so that every start opens the main window
#   ARGS         passed to the program
#
# Measured per start by watch.py, from outside, on the X display:
#   mapped   from starting `wine PROGRAM.exe` until a top-level window of that process is viewable;
#   painted  until that window's pixels are what they are once it has settled (looked at every few
#            milliseconds): the moment a person sees the finished window;
#   peak     the peak working set, the VmHWM of the Linux process that runs the .exe, after the
#            settle time;
#   cpu      the processor time that process had used when its window was painted: less at the
#            mercy of the machine's load than the times (in steps of the kernel's 10 ms tick).
# A window is mapped before anything is drawn into it: a program that decodes its pictures while it
# paints looks done at "mapped" and is only done at "painted". Printed: the medians of all four,
# the fastest start to painted (on a busy machine the least disturbed one), their ratios to each
# baseline, and the size of each file. Every start's own figures go to standard error.
#
# Each program runs from a copy in a temporary folder, since Kitsmith keeps its files beside itself.
# Runs in its own Xvfb (xvfb-run -a) and a temporary Wine prefix, with a persistent wineserver so
# that no start pays for the server; set WINEPREFIX to reuse a prefix (its wineserver is ended at
# the end). Needs: wine, xvfb-run (xvfb, xauth) and python3 (libX11, which Wine brings, through ctypes).
#
# Example, after `cmake --workflow --preset windows`:
#   bench/views/win32/startup.sh -k build/windows/bin/kitsmith.exe
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
runs=7
settle=2
baseline=$here/../../../build/windows/bench/views/win32/bare_window.exe
text_baseline=
setup=
kitsmith=
usage() { sed -n '6,7p' "$0" | sed 's/^# *//' >&2; exit 2; }
while getopts "n:s:b:t:d:kh" opt; do
  case $opt in
    n) runs=$OPTARG ;;
    s) settle=$OPTARG ;;
    b) baseline=$OPTARG ;;
    t) text_baseline=$OPTARG ;;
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
[ -n "$text_baseline" ] || text_baseline=$(dirname "$baseline")/bare_text_window.exe
for f in "$program" "$baseline" "$text_baseline"; do
  [ -f "$f" ] || { echo "startup.sh: no such program: $f" >&2; exit 2; }
done
[ -z "$setup" ] || [ -d "$setup" ] || { echo "startup.sh: no such folder: $setup" >&2; exit 2; }
for tool in wine wineserver xvfb-run python3; do
  command -v "$tool" >/dev/null || { echo "startup.sh: $tool is missing (apt-get install wine xvfb xauth python3)" >&2; exit 2; }
done

# A display of our own: the same empty screen for every start, and nothing of the user's in the way.
if [ -z "${KS_STARTUP_XVFB:-}" ]; then
  exec env KS_STARTUP_XVFB=1 xvfb-run -a -s "-screen 0 1600x1200x24" bash "$0" -n "$runs" -s "$settle" \
    -b "$(realpath "$baseline")" -t "$(realpath "$text_baseline")" ${setup:+-d "$(realpath "$setup")"} ${kitsmith:+-k} "$(realpath "$program")" -- "${args[@]}"
fi

work=$(mktemp -d /tmp/kitsmith-startup.XXXXXX)
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX=$work/prefix
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe,mscoree,mshtml=d"
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$WINEPREFIX" "$work/program" "$work/baseline" "$work/text"
cp "$program" "$work/program/"
cp "$baseline" "$work/baseline/"
cp "$text_baseline" "$work/text/"
[ -z "$setup" ] || cp -a "$setup/." "$work/program/"
if [ -n "$kitsmith" ]; then
  cp -a "$here/../../../examples/Tribes2" "$work/Tribes2"
  # Wine shows the root of the Linux file system as drive Z:.
  game="Z:$(echo "$work/Tribes2/" | tr / '\\')"
  printf '%s\r\n' "// [QZW]-Kitsmith v1.0" "// x" "//" "// Configfile" "//" "// Do not change anything at all :-)" "//" \
    "Lang=E" "Tribes2=$game" >"$work/program/kitsmith.dat"
fi
echo "Preparing the Wine prefix $WINEPREFIX ..." >&2
wineserver -p
wine cmd.exe /c exit >/dev/null 2>&1

# Starts one program and prints "<ms to mapped> <ms to painted> <peak kB> <processor ms>".
measure() {
  local folder=$1 exe=$2
  shift 2
  python3 "$here/watch.py" "$settle" "$folder" "$exe" "$@"
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

p_name=$(basename "$program")
b_name=$(basename "$baseline")
t_name=$(basename "$text_baseline")
measure "$work/baseline" "$b_name" >/dev/null
measure "$work/text" "$t_name" >/dev/null
measure "$work/program" "$p_name" "${args[@]}" >/dev/null
: >"$work/baseline.txt"
: >"$work/text.txt"
: >"$work/program.txt"
for i in $(seq 1 "$runs"); do
  b=$(measure "$work/baseline" "$b_name")
  t=$(measure "$work/text" "$t_name")
  p=$(measure "$work/program" "$p_name" "${args[@]}")
  echo "$b" >>"$work/baseline.txt"
  echo "$t" >>"$work/text.txt"
  echo "$p" >>"$work/program.txt"
  printf 'start %2d (mapped painted kB cpu): %s %s   %s %s   %s %s\n' "$i" "$b_name" "$b" "$t_name" "$t" "$p_name" "$p" >&2
done

column() { cut -d' ' -f"$1" "$work/$2.txt" | median; }
fastest() { cut -d' ' -f"$1" "$work/$2.txt" | sort -n | head -n 1; }
awk -v runs="$runs" -v wine="$(wine --version)" -v pn="$p_name" -v bn="$b_name" -v tn="$t_name" \
    -v pa="$(column 1 program)" -v ba="$(column 1 baseline)" -v ta="$(column 1 text)" \
    -v pp="$(column 2 program)" -v bp="$(column 2 baseline)" -v tp="$(column 2 text)" \
    -v pm="$(column 3 program)" -v bm="$(column 3 baseline)" -v tm="$(column 3 text)" \
    -v pc="$(column 4 program)" -v bc="$(column 4 baseline)" -v tc="$(column 4 text)" \
    -v fp="$(fastest 2 program)" -v fb="$(fastest 2 baseline)" -v ft="$(fastest 2 text)" \
    -v ps="$(stat -c %s "$program")" -v bs="$(stat -c %s "$baseline")" -v ts="$(stat -c %s "$text_baseline")" 'BEGIN {
  printf "Medians of %d starts each, alternating, under Wine %s\n", runs, wine
  printf "%-26s %18s %18s %18s %9s %9s\n", "", pn, bn, tn, "ratio", "ratio"
  printf "%-26s %15.0f ms %15.0f ms %15.0f ms %9.2f %9.2f\n", "start-up to window mapped", pa, ba, ta, pa / ba, pa / ta
  printf "%-26s %15.0f ms %15.0f ms %15.0f ms %9.2f %9.2f\n", "start-up to window painted", pp, bp, tp, pp / bp, pp / tp
  printf "%-26s %15.0f ms %15.0f ms %15.0f ms %9.2f %9.2f\n", "processor time to painted", pc, bc, tc, pc / bc, pc / tc
  printf "%-26s %15.0f ms %15.0f ms %15.0f ms %9.2f %9.2f\n", "fastest start to painted", fp, fb, ft, fp / fb, fp / ft
  printf "%-26s %15.1f MB %15.1f MB %15.1f MB %9.2f %9.2f\n", "peak working set (VmHWM)", pm / 1024, bm / 1024, tm / 1024, pm / bm, pm / tm
  printf "%-26s %15.2f MB %15.2f MB %15.2f MB %9.2f %9.2f\n", "file size", ps / 1048576, bs / 1048576, ts / 1048576, ps / bs, ps / ts
}'
