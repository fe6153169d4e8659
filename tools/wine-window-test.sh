#!/bin/sh
# Runs a Windows program that drives kitsmith.exe's real window under Wine, on the display of the
# caller (xvfb-run -a), in a prefix of its own so that Wine's desktop gets that display, at the given
# dots per inch (96 = 100 %, 144 = 150 %). Its wineserver is ended afterwards.
#   usage: wine-window-test.sh <prefix folder> <dpi> <program.exe> [arguments]
set -u
prefix=$1
dpi=$2
shift 2
: "${DISPLAY:?needs a display: run it under xvfb-run -a}"
export WINEPREFIX="$prefix" WINEDEBUG="${KITSMITH_WINEDEBUG:--all}" WINEDLLOVERRIDES="winemenubuilder.exe,mscoree,mshtml=d"
log="$prefix.log"
mkdir -p "$prefix"
# A server left by an interrupted run would refuse the new one.
wineserver -k </dev/null >/dev/null 2>&1 || true
: >"$log"
# A new prefix is filled in by wineboot, which goes on writing the registry after the first
# program has started: a program started meanwhile can come up at 96 dpi while a later one gets
# the dpi set below, and the two then disagree on where a control is. So the prefix is made
# first, and everything Wine started for it has ended (the server with it) before going on.
if [ ! -f "$prefix/user.reg" ]; then
  wine wineboot -i </dev/null >>"$log" 2>&1
  wineserver -w </dev/null >>"$log" 2>&1
fi
wineserver -p </dev/null >>"$log" 2>&1
if ! wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >>"$log" 2>&1; then
  cat "$log" >&2
  echo "wine-window-test: cannot prepare the prefix $prefix" >&2
  wineserver -k </dev/null >/dev/null 2>&1 || true
  exit 1
fi
wine "$@" </dev/null
rc=$?
wineserver -k </dev/null >>"$log" 2>&1 || true
exit $rc
