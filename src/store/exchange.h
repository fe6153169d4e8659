#pragma once
// Exchange files (*.KJZ): all twenty favourites as fixed-width text lines, for handing loadouts
// from one player to another.

#include <cstdint>
#include <string>
#include <string_view>

#include "misc/platform.h"
#include "model/app_state.h"
#include "ops/window_ops.h"

namespace ks {

// The value in decimal, with a "0" in front when it is below 10: two characters for 0..99.
std::string TwoDigits(std::int16_t value);

// The name cut to 18 bytes or filled with blanks up to 18.
std::string PadName18(const std::string& name);

// The dialog's answer as an exchange file name: the file name upper-cased and ".KJZ" appended
// unless it already ends so. Only the file name is upper-cased, so that the folder chosen stays the
// folder used and is shown as the player knows it. "" stays "".
std::string ExchangeFileName(const std::string& chosen);

// The file dialog for exchange files, in the current language, starting in ExchangeStartFolder.
// Returns ExchangeFileName of the answer, or "" when cancelled (or, with mustExist, when the file
// is not there).
std::string PickFile(bool mustExist, LangIndex lang, Platform& platform);

// Click of cmdExpFile: writes the whole table to a chosen file, replacing it only when complete.
void ExportExchangeFile(AppState& state, WindowOps& window, Platform& platform);

// Click of cmdImpFile: reads a chosen file into the table, favourite by favourite and field by
// field; on success the list and the view are redrawn.
void ImportExchangeFile(AppState& state, WindowOps& window, Platform& platform);

// The import of ImportExchangeFile from a file already chosen (a file dropped on the window): the
// path is used as given, with the same notices.
void ImportExchangeFileFrom(const std::string& path, AppState& state, WindowOps& window);

// Work a forced end kept: the table as an exchange file in the tool's folder, offered at the next
// start and then set aside under the second name, where IMPORT FILE still finds it.
inline constexpr std::string_view UnexportedFileName = "unexported.KJZ";
inline constexpr std::string_view UnexportedPreviousName = "unexported_previous.KJZ";
std::string UnexportedPath(const Platform& platform);

// Writes the table to UnexportedPath, replacing it only when complete. No notice: there is no time
// to show one. False when it could not be written.
bool KeepUnexported(const AppState& state, const Platform& platform);

// Takes the kept work back into the freshly imported table: a favourite whose line in the file is
// the line its imported self would give stays as imported and unchanged; every other one is read
// from the file and marked changed. A file that cannot be read, or ends early, changes nothing and
// says so.
void RestoreUnexported(const std::string& path, AppState& state, WindowOps& window);

// Renames the kept file to UnexportedPreviousName, replacing an older one. False when it could
// not be moved (it is then offered again).
bool SetAsideUnexported(const Platform& platform);

}  // namespace ks
