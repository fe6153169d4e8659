/*
 * Maps a shell request onto the target system as plain data. MapShellOpen tries its cases in a
 * fixed order: Windows first, then a web address, then Notepad with parameters, then a program
 * ending in ".exe"; anything else is opened as a document. For a Windows program on Linux it
 * builds a wine argument list with SplitParams and looks up the prefix with WinePrefixOf, the one
 * step here that reads the disk. LaunchFolderSteps separately gives the folders to make current
 * before a launch.
 */
#include "misc/shell_map.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "misc/ascii.h"
#include "misc/paths.h"

namespace ks {
namespace {

// Only an ASCII letter followed by a colon counts, so "c:" qualifies and a network path starting
// with "\\" does not.
bool HasDriveLetter(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// The file name after the last folder separator of either kind.
std::string_view BaseName(std::string_view path) {
  const std::size_t cut = path.find_last_of("\\/");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace

// "gamedata\" is appended as it is, so the game path must end in its separator: "D:\Games\T2\"
// gives "D:" and "\Games\T2\gamedata\".
std::vector<std::string> LaunchFolderSteps(const std::string& gamePath, TargetOs os) {
  if (os == TargetOs::Linux) return {JoinGamePath(gamePath, {"gamedata"})};
  if (!HasDriveLetter(gamePath)) {
    // Without a drive letter the two steps would make "\\" a drive; the folder alone is enough.
    return {gamePath + "gamedata\\"};
  }
  // At most 999 characters after the drive, as the game's folder is taken on Windows.
  return {gamePath.substr(0, 2), gamePath.substr(2, 999) + "gamedata\\"};
}

// Backslashes are kept as data. A quote inside a word joins both sides: x"y z" gives the single
// argument "xy z".
std::vector<std::string> SplitParams(const std::string& params) {
  std::vector<std::string> args;
  std::string current;
  bool inArg = false;
  bool quoted = false;
  for (char c : params) {
    if (c == '"') {
      quoted = !quoted;
      inArg = true;  // "" is an empty argument
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inArg) args.push_back(current);
      current.clear();
      inArg = false;
    } else {
      current += c;
      inArg = true;
    }
  }
  if (inArg) args.push_back(current);
  return args;
}

bool IsWebAddress(const std::string& text) {
  for (std::string_view prefix : {"http://", "https://", "ftp://", "mailto:", "www."}) {
    if (StartsWithNoCase(text, prefix)) return true;
  }
  return false;
}

std::string WinePrefixOf(const std::string& folder) {
  namespace fs = std::filesystem;
  if (folder.empty()) return {};
  fs::path child = ToFsPath(folder).lexically_normal();
  if (!child.has_filename()) child = child.parent_path();  // a trailing separator
  std::error_code ec;
  // Walks upward until parent_path returns the same path, which happens at the root. Errors in ec
  // count as a failed test. For example, /home/u/.wine/drive_c/T2 gives /home/u/.wine.
  for (fs::path parent = child.parent_path(); parent != child;
       child = parent, parent = parent.parent_path()) {
    if (child.filename() == "drive_c" && fs::is_directory(child, ec) &&
        fs::is_regular_file(parent / "system.reg", ec)) {
      return FromFsPath(parent);
    }
  }
  return {};
}

ShellCommand MapShellOpen(const std::string& file, const std::string& params, TargetOs os,
                          const std::string& currentFolder) {
  ShellCommand cmd;
  if (os == TargetOs::Windows) {
    cmd.kind = ShellCommand::Kind::ShellExecute;
    cmd.program = file;
    cmd.params = params;
    return cmd;
  }
  if (IsWebAddress(file)) {
    cmd.kind = ShellCommand::Kind::OpenUrl;
    cmd.target = StartsWithNoCase(file, "www.") ? "http://" + file : file;
    return cmd;
  }
  const std::string_view name = BaseName(file);
  // The length check together with the prefix check makes this an exact case-insensitive match on
  // the file name, in any folder. Notepad without parameters falls through and runs through wine.
  if (name.size() == 11 && StartsWithNoCase(name, "notepad.exe") && !params.empty()) {
    // Notepad reads its whole command line as one file name, blanks included, quoted or not.
    cmd.kind = ShellCommand::Kind::OpenDocument;
    const bool quoted = params.size() >= 2 && params.front() == '"' && params.back() == '"';
    cmd.target = quoted ? params.substr(1, params.size() - 2) : params;
    return cmd;
  }
  if (EndsWithNoCase(file, ".exe")) {
    cmd.kind = ShellCommand::Kind::Start;
    cmd.program = "wine";
    cmd.args.push_back(file);
    for (std::string& a : SplitParams(params)) cmd.args.push_back(std::move(a));
    cmd.winePrefix = WinePrefixOf(currentFolder);
    return cmd;
  }
  cmd.kind = ShellCommand::Kind::OpenDocument;
  cmd.target = file;
  return cmd;
}

}  // namespace ks
