#pragma once
// Starting the game: the folder steps and the start, for a given target system, so that the
// Windows steps can be checked on any machine.

#include <string>

#include "misc/platform.h"
#include "misc/shell_map.h"

namespace ks::window {

enum class LaunchMode { LanSolo, Online };

// Makes the game's gamedata folder current, starts the game's program there and ends the tool.
// Returns, with the tool still open, only when the game could not be started (its folder could
// not be made current, or the program did not start): the caller says so.
void LaunchGame(Platform& platform, const std::string& gamePath, LaunchMode mode, TargetOs os);

// The program a launch starts: "tribes2.exe" or "sierraup.exe".
const char* LaunchProgram(LaunchMode mode);

// Where that program lies: the game's gamedata folder, found whatever the case of its names.
std::string GameProgramPath(const std::string& gamePath, LaunchMode mode);

}  // namespace ks::window
