#!/usr/bin/env bash
# How often the beep before the tool ends is heard: starts the tool on a copy of the sample game,
# asks its window to close (it beeps, then ends) and counts the bells the display server rang.
# Usage: xvfb-run -a bench/views/qt/beeps.sh BUILD_DIR KITSMITH_BINARY [RUNS]
set -euo pipefail
build=$1; tool=$2; runs=${3:-40}
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prog" "$work/home"
cp "$tool" "$work/prog/kitsmith"
cp -r "$root/examples/Tribes2" "$work/Tribes2"
printf '// [QZW]-Kitsmith v1.0\r\n// x\r\n//\r\n// Configfile\r\n//\r\n// Do not change anything at all :-)\r\n//\r\nLang=E\r\nTribes2=%s/Tribes2/\r\n' \
  "$work" > "$work/prog/kitsmith.dat"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
heard=0; reached=0
for _ in $(seq "$runs"); do
  "$work/prog/kitsmith" >/dev/null 2>&1 &
  pid=$!
  bells=$("$build/bell_probe" "-=[QZW] Kitsmith=-" || true)
  # A window that never came up is the machine's hiccup, not a lost beep: not counted.
  if [ -z "$bells" ]; then kill "$pid" 2>/dev/null || true; fi
  wait "$pid" || true
  if [ -n "$bells" ]; then
    reached=$((reached + 1))
    [ "$bells" = 1 ] && heard=$((heard + 1))
  fi
done
echo "beep heard on $heard of $reached close requests"
