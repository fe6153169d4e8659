#pragma once
// Whether a program is running, by its image name. Kitsmith asks it about the game before writing
// the game's preferences, which the game overwrites from memory when it quits.

#include <string_view>

namespace ks {

// The game's program file, as the process list names it.
inline constexpr std::string_view GameImageName = "tribes2.exe";

// True when a process runs whose image is `image` (a bare file name such as "tribes2.exe"),
// compared whole and without regard to ASCII case. On Linux a process counts when its name or the
// file name of its first or second argument is the image, which is how Wine shows a Windows
// program. Ended processes that nobody has reaped yet do not count. False when the process list
// cannot be read.
bool ProcessRunning(std::string_view image);

// ProcessRunning(GameImageName).
bool GameRunning();

#ifndef _WIN32
// True when the process list entry with the name `comm` and the NUL-separated arguments `cmdline`
// (as /proc gives them) names `image` as above. Separate so that the rule can be checked on its own.
bool ProcessEntryNamesImage(std::string_view comm, std::string_view cmdline, std::string_view image);

// ProcessRunning for one process id: false when it has ended or does not name `image`.
bool ProcessNamesImage(long pid, std::string_view image);
#endif

}  // namespace ks
