#!/bin/sh
# Runs a Windows test program under Wine with KITSMITH_LOCKED_FOLDER naming a folder that refuses
# every write: locked with chattr +i on the Linux side, which neither root nor Wine can get past
# (Wine ignores Windows' read-only attribute on folders, as Windows does). Exits 77, a skip, where
# the file system cannot lock a folder.
#   usage: wine-locked-folder.sh <program.exe> [arguments...]
set -eu
dir=$(mktemp -d "${TMPDIR:-/tmp}/kitsmith-locked.XXXXXX")
unlock() { chattr -i "$dir" 2>/dev/null || true; rm -rf "$dir"; }
trap unlock EXIT
if ! chattr +i "$dir" 2>/dev/null; then
  echo "chattr +i does not work on $dir: skipped"
  exit 77
fi
KITSMITH_LOCKED_FOLDER=$(winepath -w "$dir" 2>/dev/null)
export KITSMITH_LOCKED_FOLDER
wine "$@"
