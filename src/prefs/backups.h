#pragma once
// Dated copies of the game's preferences as they were before each export, so that a player can go
// back further than the one ClientPrefs_BACKUP.cs that every export overwrites.

#include <chrono>
#include <string>

#include "misc/file_error.h"

namespace ks {

inline constexpr int KeptBackups = 10;

// The folder of the dated copies inside the tool's folder.
std::string BackupsFolder(const std::string& toolFolder);

// The name of the copy made at local time `when`: ClientPrefs_YYYY-MM-DD_HHMMSS.cs, so that the
// names sort by age.
std::string BackupName(std::chrono::system_clock::time_point when);

// Copies `prefs` byte for byte into BackupsFolder(toolFolder) under BackupName(when) (a copy that
// already has that name is never replaced: the new one takes a suffix), then removes the oldest of
// the dated copies there until KeptBackups are left. False, with why, when the copy could not be
// made; a copy that could not be removed only stays.
bool KeepDatedBackup(const std::string& prefs, const std::string& toolFolder, FileError& why,
                     std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

}  // namespace ks
