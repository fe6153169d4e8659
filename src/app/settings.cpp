/*
 * Reads and writes the nine-line settings file and runs the start-up loop that settles the game
 * folder. ReadSettings passes each line to ApplySettingsLine, where prefix keys set the language
 * or the folder; WriteSettings rebuilds the whole file from SettingsLines. LoadSettings reads the
 * file, or treats a missing file as a first start, then checks the folder with HoldsGame. While
 * that check fails, it shows a notice and opens the browser at the first existing candidate built
 * from InstallRoots and the home folder, writing each chosen folder back at once in English.
 */
#include "app/settings.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/links.h"
#include "misc/file_exists.h"
#include "misc/paths.h"
#include "misc/text_file.h"
#include "model/messages.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace ks {
namespace fs = std::filesystem;

namespace {

// The keys are matched as line prefixes, so "Lang=Deutsch" also selects German. A line can match
// at most one of the two language keys.
constexpr std::string_view KeyGerman = "Lang=D";
constexpr std::string_view KeyEnglish = "Lang=E";
constexpr std::string_view KeyFolder = "Tribes2=";

// Where the game's installer and the usual repacks put it, below a drive or a Wine drive_c.
constexpr std::array<std::array<std::string_view, 3>, 10> UsualPlaces = {{
    {"Dynamix", "Tribes2", ""},
    {"Sierra", "Tribes2", ""},
    {"Program Files", "Dynamix", "Tribes2"},
    {"Program Files (x86)", "Dynamix", "Tribes2"},
    {"Program Files", "Sierra", "Tribes2"},
    {"Program Files (x86)", "Sierra", "Tribes2"},
    {"Games", "Tribes2", ""},
    {"Games", "Tribes 2", ""},
    {"Tribes2", "", ""},
    {"Tribes 2", "", ""},
}};

// Appends components up to the first empty one. Example: a root with {"Games", "Tribes2", ""}
// gives the Games folder below the root, then Tribes2 below that, and the empty third entry stops
// the loop.
std::string Below(std::string folder, const std::array<std::string_view, 3>& components) {
  for (std::string_view c : components) {
    if (c.empty()) break;
    folder = JoinGamePath(WithTrailingSeparator(std::move(folder)), {c});
  }
  return folder;
}

std::string HomeFolder() {
#ifdef _WIN32
  const char* home = std::getenv("USERPROFILE");
#else
  const char* home = std::getenv("HOME");
#endif
  // An unset variable gives empty text, which InstallRoots and BrowseStartCandidates treat as "no
  // home".
  return home ? std::string(home) : std::string();
}

}  // namespace

std::string SettingsPath(const Platform& platform) {
  return JoinFile(platform.toolFolder(), SettingsFileName);
}

// The seven leading "//" lines match no key, so ApplySettingsLine ignores them on reading. Any
// language other than LangEnglish is written as German.
std::vector<std::string> SettingsLines(LangIndex lang, const std::string& gamePath) {
  return {
      "// [QZW]-Kitsmith v1.0",
      "// " + std::string(CompanyUrl),
      "//",
      "// Configfile",
      "//",
      "// Do not change anything at all :-)",
      "//",
      std::string(lang == LangEnglish ? KeyEnglish : KeyGerman),
      std::string(KeyFolder) + PathToFileText(gamePath),
  };
}

bool WriteSettings(const std::string& path, LangIndex lang, const std::string& gamePath, FileError* why) {
  return WriteLinesAtomically(path, SettingsLines(lang, gamePath), nullptr, why);
}

void ApplySettingsLine(const std::string& line, AppState& state) {
  const std::string_view text(line);
  if (text.starts_with(KeyGerman)) state.Lang = LangGerman;
  if (text.starts_with(KeyEnglish)) state.Lang = LangEnglish;
  if (text.starts_with(KeyFolder)) {
    // Only the first MaxStoredPathLength bytes after "Tribes2=" are taken. For example, a line
    // with 1200 bytes after the key passes just 999 of them to PathFromFileText.
    state.GamePath = PathFromFileText(line.substr(KeyFolder.size(), MaxStoredPathLength));
  }
}

bool ReadSettings(const std::string& path, AppState& state) {
  auto reader = LineReader::open(path);
  if (!reader) return false;
  std::string line;
  // The first read is made on its own so that a file with no line at all returns false. Lines
  // applied before a later read failure keep their effect on the state.
  if (!reader->readLine(line)) return false;
  do {
    ApplySettingsLine(line, state);
  } while (reader->readLine(line));
  return true;
}

bool HoldsGame(const std::string& gamePath) { return FileExists(GamePrefsPath(gamePath)); }

bool FolderExists(const std::string& path) noexcept {
  try {
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing. The catch covers
    // anything else thrown on the way, such as in ToFsPath, which keeps the noexcept promise.
    return !path.empty() && fs::is_directory(ToFsPath(path), ec);
  } catch (...) {
    return false;
  }
}

std::string FirstExisting(const std::vector<std::string>& candidates,
                          const std::function<bool(const std::string&)>& exists) {
  // Candidates are tested in order, so an earlier entry wins even when a later one is the real
  // install.
  const auto it = std::find_if(candidates.begin(), candidates.end(), exists);
  return it == candidates.end() ? std::string() : *it;
}

std::vector<std::string> BrowseStartCandidates(const std::string& lastFolder,
                                               const std::vector<std::string>& roots,
                                               const std::string& home) {
  std::vector<std::string> candidates;
  std::string folder = lastFolder;
  while (!folder.empty() && EndsWithSeparator(folder)) folder.pop_back();
  const fs::path last = ToFsPath(folder);
  // A bare root such as "/" or "C:\" has no relative path and so gives no parent. The inequality
  // guards against a parent equal to the path.
  if (last.has_relative_path() && last.has_parent_path()) {
    const fs::path parent = last.parent_path();
    if (parent != last) candidates.push_back(FromFsPath(parent));
  }
  for (const auto& root : roots) {
    // Each root adds ten usual places before any root itself; two roots give 20 places, then the 2
    // roots, then home.
    for (const auto& place : UsualPlaces) candidates.push_back(Below(root, place));
  }
  candidates.insert(candidates.end(), roots.begin(), roots.end());
  if (!home.empty()) candidates.push_back(home);
  return candidates;
}

std::vector<std::string> InstallRoots(const std::string& home) {
  std::vector<std::string> roots;
#ifdef _WIN32
  (void)home;
  const DWORD drives = GetLogicalDrives();
  // Bit d of the mask stands for drive 'A' + d. Example: bit 3 set gives "D:\".
  for (int d = 2; d < 26; ++d) {  // C: onwards; A: and B: are floppies that make the system wait
    if (drives & (DWORD{1} << d)) roots.push_back(std::string(1, static_cast<char>('A' + d)) + ":\\");
  }
#else
  if (home.empty()) return roots;
  // ~/.wine is added first and is also found again by the ".wine" scan below; the find check keeps
  // it once and preserves that first position.
  auto addPrefix = [&roots](const std::string& prefix) {
    const std::string driveC = JoinGamePath(WithTrailingSeparator(prefix), {"drive_c"});
    if (FolderExists(driveC)) {
      std::string root = WithTrailingSeparator(driveC);
      if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(std::move(root));
    }
  };
  // Sorted, so that the same machine always offers the same folder.
  auto subfolders = [](const std::string& folder, std::string_view startsWith) {
    std::vector<std::string> found;
    std::error_code ec;
    // With the error_code overloads, a missing or unreadable folder yields an empty list, and an
    // error partway stops the scan with what was found.
    for (fs::directory_iterator it(ToFsPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = FromFsPath(it->path().filename());
      if (name.starts_with(startsWith) && it->is_directory(ec)) found.push_back(FromFsPath(it->path()));
    }
    std::sort(found.begin(), found.end());
    return found;
  };
  const std::string base = WithTrailingSeparator(home);
  addPrefix(base + ".wine");
  for (const auto& p : subfolders(home, ".wine")) addPrefix(p);
  for (const auto& p : subfolders(base + ".local/share/wineprefixes", "")) addPrefix(p);
  for (const auto& p : subfolders(base + ".PlayOnLinux/wineprefix", "")) addPrefix(p);
  for (const auto& p : subfolders(base + "Games", "")) addPrefix(p);
#endif
  return roots;
}

std::string FolderNotFoundNotice(LangIndex lang, bool windowsFolders) {
  // The two parts are joined with CRLF, the same line break lblKeys uses.
  return std::string(Text(Msg::FolderNotFound, lang)) + "\r\n" +
         std::string(Text(windowsFolders ? Msg::FolderWanted : Msg::FolderWantedWine, lang));
}

bool LoadSettings(AppState& state, Platform& platform, const ShowNoticeFn& showNotice) {
  // Uses the real home folder's install roots; tests call the other overload with their own list.
  return LoadSettings(state, platform, showNotice, InstallRoots(HomeFolder()));
}

bool LoadSettings(AppState& state, Platform& platform, const ShowNoticeFn& showNotice,
                  const std::vector<std::string>& installRoots) {
  const std::string path = SettingsPath(platform);
  bool ask = false;
  // A first start skips the folder check and goes straight to the browser.
  if (!FileExists(path)) {
    showNotice(std::string(Text(Msg::FirstStart, state.Lang)));
    ask = true;
  } else if (!ReadSettings(path, state)) {
    // An empty or unreadable file: keep what was read; the language list rewrites the file whole.
    return false;
  }
  // The loop is left only by the return below, once HoldsGame finds the preferences file.
  for (;;) {
    if (!ask) {
      state.GamePath = WithTrailingSeparator(state.GamePath);
      if (HoldsGame(state.GamePath)) return true;
      showNotice(FolderNotFoundNotice(state.Lang));
    }
    ask = false;
#ifdef _WIN32
    const std::string home;  // the picker's own default is the player's
#else
    // Never the folder the program happened to be started from.
    const std::string home = HomeFolder();
#endif
    // Starts from state.GamePath, which on later rounds is the folder just chosen, so the browser
    // opens beside it.
    const std::string start =
        FirstExisting(BrowseStartCandidates(state.GamePath, installRoots, home), FolderExists);
    state.GamePath = platform.browseForFolder(std::string(BrowseTitle), start);
    // A folder that cannot take the file still serves this run: the language list writes the
    // file again right after start-up and tells the player once when that fails too.
    (void)WriteSettings(path, LangEnglish, state.GamePath);
    // Each pass through the browser resets the language to English, matching what was just written
    // to the file.
    state.Lang = LangEnglish;
  }
}

bool SaveSettings(const AppState& state, const Platform& platform, FileError* why) {
  return WriteSettings(SettingsPath(platform), state.Lang, state.GamePath, why);
}

}  // namespace ks
