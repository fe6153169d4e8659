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

// Layout of one favourite line by the kind read or written at its start.
struct Layout {
  const char* kind;
  int slots;            // weapon slots carried
  std::size_t namePos;  // 0-based start of the name
};

Layout LayoutFor(ArmorKind armor) {
  switch (armor) {
    case ArmorScout: return {"01", 3, 18};
    case ArmorAssault: return {"02", 4, 21};
    default: return {"03", 5, 24};
  }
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
std::optional<std::string> FavLine(const FavRecord& fav, int index, std::string& error) {
  const Layout layout = LayoutFor(fav.Armor);
  const std::string where = "favourite " + std::to_string(index + 1) + ": ";
  std::string line = layout.kind;
  auto add = [&](const char* what, std::int16_t value) {
    if (value < 0 || value > 99) {
      error = where + what + " " + std::to_string(value) + " does not fit a two-digit field";
      return false;
    }
    line += '#';
    line += TwoDigits(value);
    return true;
  };
  if (!add("pack", fav.Pack) || !add("grenade", fav.Gren)) return std::nullopt;
  for (int s = 0; s < layout.slots; ++s) {
    const std::string what = "weapon slot " + std::to_string(s + 1);
    if (!add(what.c_str(), fav.Weapon[static_cast<std::size_t>(s)])) return std::nullopt;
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
// cannot be written so that it reads back.
std::optional<std::vector<std::string>> ExchangeLines(const FavTable& favs, std::string& error) {
  std::vector<std::string> lines(std::begin(HeaderLines), std::end(HeaderLines));
  for (int i = 0; i < FavCount; ++i) {
    std::optional<std::string> line = FavLine(favs[static_cast<std::size_t>(i)], i, error);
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
#ifdef _WIN32
  std::string path = UpperAscii(chosen);
#else
  const std::size_t slash = chosen.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::string path = chosen.substr(0, nameStart) + UpperAscii(std::string_view(chosen).substr(nameStart));
#endif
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
  const std::string folder = WithTrailingSeparator(platform.toolFolder());
  chosen = purpose == DialogFor::Writing ? platform.pickFileToSave(filters, folder, title)
                                         : platform.pickFile(filters, folder, title);
  if (chosen.empty() || (mustExist && !FileExists(chosen))) {
    chosen.clear();
    return {};
  }
  return ExchangeFileName(chosen);
}

}  // namespace

std::optional<std::vector<std::string>> ExchangeFileLines(const FavTable& favs, std::string& error) {
  return ExchangeLines(favs, error);
}

Outcome ExportExchangeFile(const AppState& state, Platform& platform) {
  std::string chosen;
  const std::string path = ChooseFile(false, DialogFor::Writing, state.Lang, platform, chosen);
  if (path.empty()) return {};  // cancelled: no file, no notice

  std::string error;
  const std::optional<std::vector<std::string>> lines = ExchangeLines(state.Favs, error);
  if (!lines) return {false, Failed(state.Lang, path + ": not written, " + error)};
  FileError why;
  if (!WriteLinesAtomically(path, *lines, nullptr, &why)) {
    return {false, FailureNotice(Msg::FileFailed, state.Lang, why)};
  }
  return {true, std::string(Text(Msg::FileExported, state.Lang)) + "\r\n" + path};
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
  // The weapon slots a line does not carry keep their values.
  for (int i = 0; i < FavCount; ++i) {
    ReadFavLine((*lines)[static_cast<std::size_t>(i)], state.Favs[static_cast<std::size_t>(i)]);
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
    if (const std::optional<std::string> asImported = FavLine(fav, i, error);
        asImported && *asImported == line) {
      continue;
    }
    ReadFavLine(line, fav);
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
