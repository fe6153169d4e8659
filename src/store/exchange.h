#pragma once
// Exchange files (*.KJZ): all twenty favourites as fixed-width text lines, for handing loadouts
// from one player to another.

#include <cstdint>
#include <string>
#include <string_view>

#include <optional>
#include <vector>

#include "misc/platform.h"
#include "model/app_state.h"
#include "model/outcome.h"

namespace ks {

// The value in decimal, with a "0" in front when it is below 10: two characters for 0..99.
std::string TwoDigits(std::int16_t value);

// The name cut to 18 bytes or filled with blanks up to 18.
std::string PadName18(const std::string& name);

// The dialog's answer as an exchange file name: the file name upper-cased and ".KJZ" appended
// unless it already ends so. Only the file name is upper-cased, so that the folder chosen stays the
// folder used and is shown as the player knows it. "" stays "".
std::string ExchangeFileName(const std::string& chosen);

// The whole exchange file of the table, header first; nothing, with `error` set, when a favourite
// cannot be written so that it reads back.
std::optional<std::vector<std::string>> ExchangeFileLines(const AppState& state, std::string& error);

// Click of cmdExpFile: writes the whole table to a chosen file, replacing it only when complete.
// Cancelled: not ok, and no notice.
Outcome ExportExchangeFile(const AppState& state, Platform& platform);

// Click of cmdImpFile: reads a chosen file into the table, favourite by favourite and field by
// field. Ok when the table changed; cancelled: not ok, and no notice.
Outcome ImportExchangeFile(AppState& state, Platform& platform);

// The import of ImportExchangeFile from a file already chosen (a file dropped on the window): the
// path is used as given, with the same notices.
Outcome ImportExchangeFileFrom(const std::string& path, AppState& state);

// Work a forced end kept (store/kept_work.h), in the tool's folder, offered at the next start and
// then set aside under the second name, where IMPORT FILE still finds it.
inline constexpr std::string_view UnexportedFileName = "unexported.KJZ";
inline constexpr std::string_view UnexportedPreviousName = "unexported_previous.KJZ";
std::string UnexportedPath(const Platform& platform);

// Takes back work kept by the previous version, the table alone: a favourite whose line in the file
// is the line its imported self would give stays as imported and unchanged; every other one is read
// from the file and marked changed. A file that cannot be read, or ends early, changes nothing and
// says so.
Outcome RestoreUnexported(const std::string& path, AppState& state);

// Renames the kept file to UnexportedPreviousName, replacing an older one. False when it could
// not be moved (it is then offered again).
bool SetAsideUnexported(const Platform& platform);

}  // namespace ks
