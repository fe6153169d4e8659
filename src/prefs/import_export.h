#pragma once
// Reading the twenty favourites out of the game's ClientPrefs.cs and writing them back.
// Both are complete commands: they report through the window's notices and touch the desktop
// only through the platform.

#include <string>

#include "misc/platform.h"
#include "model/app_state.h"
#include "model/outcome.h"

namespace ks {

// The game's preferences file and the copies the export keeps.
std::string ClientPrefsPath(const AppState& state);
std::string ClientPrefsTmpPath(const AppState& state);
std::string ClientPrefsBackupPath(const Platform& platform);

struct ImportOutcome : Outcome {
  bool gameMissing = false;  // the game's file is not there: the tool ends after the notice
};

// Replaces the table with the favourites ClientPrefs.cs gives the game (the last assignment of each
// variable, wherever it stands). A loadout Kitsmith cannot model is kept as read and marked. A
// missing file gives the game-folder notice; a file that cannot be read, or holds no $pref:: line,
// the import-error notice with the file and the reason. Sets state.ImportSucceeded.
ImportOutcome ImportFavs(AppState& state);

// Backs ClientPrefs.cs up into the tool's folder, copies it to ClientPrefs.TMP and rewrites it
// from that copy with the lines of what the player changed: a new name, an edited loadout; every
// other byte stays. ClientPrefs.cs is replaced
// only once its new content is complete; on any failure it keeps its bytes and the failure
// notice says which file failed and why. Refuses, with the import-error notice, while the table is
// not a complete import, and writes nothing, with its own notice, while the game is running. Ok when
// the game's file now holds the table, with the notice that says so.
Outcome ExportFavs(AppState& state, Platform& platform);

}  // namespace ks
