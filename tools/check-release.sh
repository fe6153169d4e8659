#!/usr/bin/env bash
# Tries the release files the way a player meets them, on Debian 12 as root (as CI runs; it calls
# sudo itself when you are not root):
#  - the .deb: lintian (run as nobody) finds no error, apt-get installs it, and an ordinary user (nobody, with a home
#    of its own) starts it under Xvfb: the first start asks for the game folder, the second does not
#    because the settings were kept in that user's data folder, and EXPORT T2 puts the backup there.
#    Then the package is removed and must leave none of its files behind.
#  - the zip: unpacked into a folder of its own, kitsmith.exe starts under Wine and shows its window.
# The windows are driven with xdotool; every wait is for a condition, with a deadline.
# Usage: tools/check-release.sh [build folder, default build/release]
set -euo pipefail
# Installing the package and starting it as another user need root.
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "check-release.sh installs a package: run it as root" >&2; exit 1; }
  exec sudo bash "$0" "$@"
fi
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$src/build/release}")

# Everything below needs a display of its own; -ac lets the unprivileged player use it too, and
# -noreset keeps it accepting clients when the last program has ended (a server reset refused the
# next start for a moment).
if [ -z "${KITSMITH_CHECK_UNDER_XVFB:-}" ]; then
  exec env KITSMITH_CHECK_UNDER_XVFB=1 xvfb-run -a -s "-ac -noreset -screen 0 1280x1024x24" bash "$0" "$build"
fi

version=$(sed -n 's/^project(Kitsmith VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
deb=$build/kitsmith_${version}_amd64.deb
zip=$build/kitsmith-${version}-win64.zip
for f in "$deb" "$zip"; do
  [ -f "$f" ] || { echo "missing: $f (run: cmake --workflow --preset release)" >&2; exit 1; }
done
if dpkg-query -W -f='${Status}' kitsmith 2>/dev/null | grep -q "install ok installed"; then
  echo "kitsmith is already installed here; this check installs and removes it, so remove it first" >&2
  exit 1
fi

work=$(mktemp -d /tmp/kitsmith-release.XXXXXX)
chmod 755 "$work"
pids=()
installed=0
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  if [ -d "$work/wine" ]; then WINEPREFIX=$work/wine wineserver -k 2>/dev/null || true; fi
  if [ "$installed" = 1 ]; then apt-get -o DPkg::Lock::Timeout=600 purge -y -qq kitsmith >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

step() { echo "== $*"; }
fail() {
  echo "FAILED: $*" >&2
  [ ! -s "$work/output.log" ] || { echo "-- what the program said:" >&2; cat "$work/output.log" >&2; }
  if [ -d "${data:-/nonexistent}" ]; then
    echo "-- $data:" >&2
    ls -la "$data" >&2
    [ ! -f "$data/kitsmith.dat" ] || cat "$data/kitsmith.dat" >&2
  fi
  exit 1
}
# wait_for <what> <seconds> <command...>: until the command succeeds, or fails the check.
wait_for() {
  local what=$1 seconds=$2
  shift 2
  local end=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < end)) || fail "gave up after ${seconds}s waiting for $what"
    sleep 0.2
  done
}
window_of() { xdotool search --onlyvisible --pid "$1" | head -n1; }
has_window_of() { [ -n "$(window_of "$1")" ]; }
browse_title='Show me your TRIBES-2 ROOT\(!\)-directory !'
browser_open() { xdotool search --onlyvisible --name "$browse_title"; }
# The settings file's lines end with CR LF.
holds() { tr -d '\r' <"$1" | grep -qxF "$2"; }
# Pictures of the screen for a person to look at, where ImageMagick's import is at hand.
shots=$build/check-release
rm -rf "$shots" && mkdir -p "$shots"
shot() { if command -v import >/dev/null; then import -window root "$shots/$1.png" 2>/dev/null || true; fi; }
# Centres of the notice's OK button and of EXPORT T2, in the window's pixels (its layout in twips / 15).
ok_x=336 ok_y=276
export_x=176 export_y=46

step "lintian, as an unprivileged user (lintian warns when run as root)"
mkdir "$work/lintian"
cp "$deb" "$work/lintian/"
chown -R 65534:65534 "$work/lintian"
setpriv --reuid=65534 --regid=65534 --clear-groups \
  env -i HOME="$work/lintian" TMPDIR="$work/lintian" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 \
  lintian --fail-on error "$work/lintian/$(basename "$deb")"

step "install $(basename "$deb") ($(stat -c %s "$deb") bytes)"
installed=1
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$deb" >/dev/null
[ -x /usr/bin/kitsmith ] || fail "/usr/bin/kitsmith is not there"
[ -f /usr/lib/kitsmith/readme.txt ] || fail "the read-me is not beside the program"
program_files=$(ls -A /usr/lib/kitsmith)

# The player: nobody, with a home of their own and the game in the usual place of a Wine install,
# where the folder browser opens.
home=$work/home
game=$home/.wine/drive_c/Dynamix/Tribes2
data=$home/.local/share/kitsmith
mkdir -p "$(dirname "$game")"
cp -r "$src/examples/Tribes2" "$game"
chown -R 65534:65534 "$home"
prefs_before=$(md5sum <"$game/gamedata/base/prefs/ClientPrefs.cs")
# Starts the installed program as the player; its process id in $pid (setpriv and env exec it).
start_as_player() {
  setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -i HOME="$home" PATH=/usr/bin:/bin DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$work/run" \
    /usr/bin/kitsmith >"$work/output.log" 2>&1 &
  pid=$!
  pids+=("$pid")
}
mkdir -m 700 "$work/run" && chown 65534:65534 "$work/run"

step "first start asks for the game folder"
start_as_player
wait_for "the window" 30 has_window_of "$pid"
shot 1-first-start
xdotool mousemove --window "$(window_of "$pid")" $ok_x $ok_y click 1
wait_for "the folder browser" 30 browser_open
shot 2-folder-browser
xdotool windowfocus --sync "$(browser_open | head -n1)" key Return
wait_for "the settings in $data" 30 holds "$data/kitsmith.dat" "Tribes2=$game/"
settings=$(cat "$data/kitsmith.dat")
kill "$pid" && wait "$pid" 2>/dev/null || true

step "second start remembers it; EXPORT T2 backs up into the data folder"
start_as_player
wait_for "the window" 30 has_window_of "$pid"
xdotool mousemove --window "$(window_of "$pid")" $export_x $export_y click 1
wait_for "the backup in $data" 30 test -s "$data/ClientPrefs_BACKUP.cs"
shot 3-second-start-exported
! browser_open >/dev/null || fail "the second start asked for the game folder"
[ "$(md5sum <"$data/ClientPrefs_BACKUP.cs")" = "$prefs_before" ] || fail "the backup is not the game's file"
[ "$(cat "$data/kitsmith.dat")" = "$settings" ] || fail "the settings changed"
kill "$pid" && wait "$pid" 2>/dev/null || true
[ "$(ls -A /usr/lib/kitsmith)" = "$program_files" ] || fail "files appeared beside the installed program"

step "remove"
files=$(dpkg -L kitsmith | while read -r f; do [ -d "$f" ] || echo "$f"; done)
apt-get -o DPkg::Lock::Timeout=600 purge -y -qq kitsmith >/dev/null
installed=0
for f in $files; do [ ! -e "$f" ] && [ ! -L "$f" ] || fail "left behind: $f"; done

step "zip ($(stat -c %s "$zip") bytes) under Wine"
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
[ "$(ls "$work/zip" | tr '\n' ' ')" = "kitsmith.exe readme.txt " ] || fail "the zip holds: $(ls "$work/zip")"
export WINEPREFIX=$work/wine WINEDEBUG=-all,err+module WINEDLLOVERRIDES="winemenubuilder.exe,mscoree,mshtml=d"
wine_window() { xdotool search --onlyvisible --class kitsmith.exe; }
(cd "$work/zip" && exec wine ./kitsmith.exe) >"$work/output.log" 2>&1 &
pids+=("$!")
wait_for "the Windows program's window" 300 wine_window
shot 4-windows-program
wineserver -k 2>/dev/null || true

echo "release files pass (screens in $shots)"
