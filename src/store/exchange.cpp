#include "store/exchange.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "misc/ascii.h"
#include "misc/file_exists.h"
#include "misc/numbers.h"
#include "misc/paths.h"
#include "misc/regular_file.h"
#include "misc/text_file.h"
#include "model/messages.h"
#include "store/exchange_folder.h"

namespace ks {
namespace {

constexpr std::string_view Extension = ".KJZ";
constexpr std::size_t NameWidth = 18;

const char* const HeaderLines[] = {
    "[QZW]-Kitsmith",
    "Exported Favorites for distribution",
    "DO NOT MODIFY THIS AT ALL OR BARE THE CONSEQUENCES :-)",
    "",
};
constexpr int HeaderCount = 4;

// Layout of one favourite line by the kind read or written at its start: Scout and Assault carry
// their own slots, every other kind five.
struct Layout {
  int slots;            // weapon slots carried
  std::size_t namePos;  // 0-based start of the name
};

Layout LayoutFor(ArmorKind armor) {
  const int slots = armor == ArmorScout || armor == ArmorAssault ? WeaponSlotCount(armor) : MaxWeaponSlots;
  return {slots, static_cast<std::size_t>(9 + 3 * slots)};
}

// The kind of a favourite whose loadout the format cannot hold (kept as read from the game, or
// without a known armour). Its line carries the name only; an import leaves that favourite as it
// is, and readers that predate it read a favourite without armour, as they always wrote one.
constexpr std::string_view LeftOutKind = "00";

bool IsLeftOutLine(std::string_view line) { return line.size() >= 3 && line.substr(0, 3) == "00#"; }

// Whether the favourite's loadout is one the format holds: a known armour and codes, and nothing
// kept as read that the codes do not say.
bool Holds(const AppState& state, int index) {
  const FavRecord& fav = state.Favs[static_cast<std::size_t>(index)];
  return WeaponSlotCount(fav.Armor) > 0 && !state.showsUnknownMark(index);
}

// The number at the start of the two characters at `pos`; 0 past the end of the line.
std::int16_t Field(const std::string& line, std::size_t pos) {
  if (pos >= line.size()) return 0;
  return ReadLeadingNumber(std::string_view(line).substr(pos, 2)).value;
}

std::string TrimBlanks(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

void ReadFavLine(const std::string& line, FavRecord& fav) {
  fav.Armor = Field(line, 0);
  fav.Pack = Field(line, 3);
  fav.Gren = Field(line, 6);
  const Layout layout = LayoutFor(fav.Armor);
  // Slots beyond the layout are not in the line and keep what they held.
  for (int s = 0; s < layout.slots; ++s) fav.Weapon[static_cast<std::size_t>(s)] = Field(line, 9 + 3 * s);
  // To the end of the line: a name that did not fit its 18 columns was written whole.
  fav.Name = layout.namePos < line.size() ? TrimBlanks(std::string_view(line).substr(layout.namePos))
                                          : std::string();
}

// The favourite's line, or nothing with `error` set when a value cannot be written so that it
// reads back: a number outside 0..99 would shift every later field of the line, a CR in the name
// would split it.
// A favourite the format does not hold (`held` false) is written as the empty favourite with its name.
std::optional<std::string> FavLine(const FavRecord& fav, int index, std::string& error, bool held = true) {
  const std::string where = "favourite " + std::to_string(index + 1) + ": ";
  FavRecord left;
  left.Name = fav.Name;
  const FavRecord& written = held ? fav : left;
  const Layout layout = LayoutFor(written.Armor);
  std::string line = !held                           ? std::string(LeftOutKind)
                     : written.Armor == ArmorScout   ? "01"
                     : written.Armor == ArmorAssault ? "02"
                                                     : "03";
  auto add = [&](const char* what, std::int16_t value) {
    if (value < 0 || value > 99) {
      error = where + what + " " + std::to_string(value) + " does not fit a two-digit field";
      return false;
    }
    line += '#';
    line += TwoDigits(value);
    return true;
  };
  if (!add("pack", written.Pack) || !add("grenade", written.Gren)) return std::nullopt;
  for (int s = 0; s < layout.slots; ++s) {
    const std::string what = "weapon slot " + std::to_string(s + 1);
    if (!add(what.c_str(), written.Weapon[static_cast<std::size_t>(s)])) return std::nullopt;
  }
  // The name as the game's file holds it, escapes and colour codes included. It is the line's last
  // field, so one longer than its 18 columns is written whole rather than cut: every other field
  // keeps its column, and what the player sees comes back.
  const std::string name = fav.Name.size() <= NameWidth ? PadName18(fav.Name) : fav.Name;
  if (name.find('\r') != std::string::npos) {
    error = where + "the name holds a line break";
    return std::nullopt;
  }
  line += '#';
  line += name;
  return line;
}

// The whole file: the header and a line per favourite; nothing, with `error` set, when a favourite
// cannot be written so that it reads back. `leftOut` gets the numbers (1..20) of the favourites
// whose loadouts the format cannot hold.
std::optional<std::vector<std::string>> ExchangeLines(const AppState& state, std::string& error,
                                                      std::vector<int>* leftOut = nullptr) {
  std::vector<std::string> lines(std::begin(HeaderLines), std::end(HeaderLines));
  for (int i = 0; i < FavCount; ++i) {
    const bool held = Holds(state, i);
    // A favourite without armour has nothing to leave out; one kept as read has.
    if (!held && leftOut && state.showsUnknownMark(i)) leftOut->push_back(i + 1);
    std::optional<std::string> line = FavLine(state.Favs[static_cast<std::size_t>(i)], i, error, held);
    if (!line) return std::nullopt;
    lines.push_back(std::move(*line));
  }
  return lines;
}

std::string Failed(LangIndex lang, const std::string& description) {
  return std::string(Text(Msg::FileFailed, lang)) + "\r\n" + description;
}

}  // namespace

std::string TwoDigits(std::int16_t value) {
  std::string s = std::to_string(value);
  if (value < 10) s.insert(s.begin(), '0');
  return s;
}

std::string PadName18(const std::string& name) {
  std::string s = name.substr(0, NameWidth);
  s.resize(NameWidth, ' ');
  return s;
}

std::string ExchangeFileName(const std::string& chosen) {
  if (chosen.empty()) return {};
    // Only the name is upper-cased: the folders stay as the file system spells them, so that the
    // notice shows the path the player knows and a case-sensitive system finds the folder.
#ifdef _WIN32
  const std::size_t slash = chosen.find_last_of("\\/");
#else
  const std::size_t slash = chosen.rfind('/');
#endif
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::string path = chosen.substr(0, nameStart) + UpperAscii(std::string_view(chosen).substr(nameStart));
  if (!path.ends_with(Extension)) path += Extension;
  return path;
}

namespace {

// Whether the chosen file is to be written: the dialog's button says which.
enum class DialogFor { Reading, Writing };

// The dialog's answer in `chosen` and its exchange file name as the result; "" when cancelled.
std::string ChooseFile(bool mustExist, DialogFor purpose, LangIndex lang, Platform& platform,
                       std::string& chosen) {
  const bool english = lang == LangEnglish;
  const std::vector<FileFilter> filters = {
      {english ? "QZW-Kitsmith Files (*.KJZ)" : "QZW-Kitsmith Dateien (*.KJZ)", "*.KJZ"},
      {english ? "All Files (*.*)" : "Alle Dateien (*.*)", "*.*"},
  };
  const std::string title = english ? "Select a File" : "Bitte eine Datei wählen";
  const std::string folder = WithTrailingSeparator(ExchangeStartFolder(platform));
  chosen = purpose == DialogFor::Writing ? platform.pickFileToSave(filters, folder, title)
                                         : platform.pickFile(filters, folder, title);
  if (!chosen.empty()) RememberExchangeFolder(platform, chosen);
  if (chosen.empty() || (mustExist && !FileExists(chosen))) {
    chosen.clear();
    return {};
  }
  return ExchangeFileName(chosen);
}

}  // namespace

std::optional<std::vector<std::string>> ExchangeFileLines(const AppState& state, std::string& error) {
  return ExchangeLines(state, error);
}

Outcome ExportExchangeFile(const AppState& state, Platform& platform) {
  std::string chosen;
  const std::string path = ChooseFile(false, DialogFor::Writing, state.Lang, platform, chosen);
  if (path.empty()) return {};  // cancelled: no file, no notice

  std::string error;
  std::vector<int> leftOut;
  const std::optional<std::vector<std::string>> lines = ExchangeLines(state, error, &leftOut);
  if (!lines) return {false, Failed(state.Lang, path + ": not written, " + error)};
  FileError why;
  if (!WriteLinesAtomically(path, *lines, nullptr, &why)) {
    return {false, FailureNotice(Msg::FileFailed, state.Lang, why)};
  }
  std::string notice = std::string(Text(Msg::FileExported, state.Lang)) + "\r\n" + path;
  if (!leftOut.empty()) {
    notice += "\r\n" + std::string(Text(Msg::FileLeftOut, state.Lang));
    for (std::size_t n = 0; n < leftOut.size(); ++n)
      notice += (n > 0 ? ", " : " ") + std::to_string(leftOut[n]);
  }
  return {true, notice};
}

Outcome ImportExchangeFile(AppState& state, Platform& platform) {
  // The dialog's own answer is kept: on a case-sensitive file system the upper-cased name may not
  // exist while the file the user picked does.
  std::string chosen;
  std::string path = ChooseFile(false, DialogFor::Reading, state.Lang, platform, chosen);
  if (path.empty()) return {};  // cancelled: nothing read, no notice
  if (!FileExists(path) && FileExists(chosen)) path = chosen;
  return ImportExchangeFileFrom(path, state);
}

namespace {

// The twenty favourite lines of the exchange file at `path`, or nothing when it cannot be read or ends
// early, which `notice` then says.
std::optional<std::vector<std::string>> ReadExchangeFavLines(const std::string& path, const AppState& state,
                                                             std::string& notice) {
  FileError why;
  std::optional<LineReader> reader = LineReader::open(path, ToolFileReadCap, &why);
  if (!reader) {
    notice = FailureNotice(Msg::FileFailed, state.Lang, why);
    return std::nullopt;
  }
  std::string line;
  for (int n = 1; n <= HeaderCount; ++n) {
    if (!reader->readLine(line)) {
      notice = Failed(state.Lang,
                      path + ": ends before line " + std::to_string(n) + " of the header; no favourite read");
      return std::nullopt;
    }
  }
  std::vector<std::string> lines;
  for (int i = 0; i < FavCount; ++i) {
    if (!reader->readLine(line)) {
      notice = Failed(state.Lang, path + ": ends before line " + std::to_string(HeaderCount + 1 + i) +
                                      "; no favourite changed");
      return std::nullopt;
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

Outcome ImportExchangeFileFrom(const std::string& path, AppState& state) {
  // Read whole before anything changes: a file cut short must not replace favourites the player
  // never sees, which EXPORT T2 would then send to the game.
  std::string notice;
  const std::optional<std::vector<std::string>> lines = ReadExchangeFavLines(path, state, notice);
  if (!lines) return {false, notice};
  // The weapon slots a line does not carry keep their values; a favourite the file left out stays
  // as it is.
  for (int i = 0; i < FavCount; ++i) {
    const std::string& line = (*lines)[static_cast<std::size_t>(i)];
    if (IsLeftOutLine(line)) continue;
    ReadFavLine(line, state.Favs[static_cast<std::size_t>(i)]);
    state.markChanged(i);
  }
  return {true, std::string(Text(Msg::FileImported, state.Lang)) + "\r\n" + path};
}

std::string UnexportedPath(const Platform& platform) {
  return JoinFile(platform.toolFolder(), UnexportedFileName);
}

Outcome RestoreUnexported(const std::string& path, AppState& state) {
  std::string notice;
  const std::optional<std::vector<std::string>> lines = ReadExchangeFavLines(path, state, notice);
  if (!lines) return {false, notice};
  for (int i = 0; i < FavCount; ++i) {
    const std::string& line = (*lines)[static_cast<std::size_t>(i)];
    FavRecord& fav = state.Favs[static_cast<std::size_t>(i)];
    // A favourite the player had not changed was written as the import gives it; taking it back
    // would lose what the file format cannot carry (a modded server's items).
    std::string error;
    if (const std::optional<std::string> asImported = FavLine(fav, i, error, Holds(state, i));
        asImported && *asImported == line) {
      continue;
    }
    if (IsLeftOutLine(line)) {
      // Its loadout was kept as read, and is so again: only a new name comes back.
      FavRecord named;
      ReadFavLine(line, named);
      if (named.Name == fav.Name) continue;
      fav.Name = named.Name;
    } else {
      ReadFavLine(line, fav);
    }
    state.markChanged(i);
  }
  return {true, std::string(Text(Msg::FileImported, state.Lang)) + "\r\n" + path};
}

bool SetAsideUnexported(const Platform& platform) {
  const std::string previous = JoinFile(platform.toolFolder(), UnexportedPreviousName);
  // Renaming over an existing file is not allowed everywhere; only an older kept file goes.
  (void)RemoveRegularFile(previous);
  std::error_code ec;
  std::filesystem::rename(ToFsPath(UnexportedPath(platform)), ToFsPath(previous), ec);
  return !ec;
}

}  // namespace ks
