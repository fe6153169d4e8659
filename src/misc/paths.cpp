/*
 * Converts between the program's UTF-8 path text and std::filesystem::path, joins folders and
 * names with the native separator, and builds the game's preference paths. On non-Windows systems
 * JoinGamePath asks FindNoCase to match each component to an existing entry of any case. On
 * Windows it appends components as given. PathToFileText and PathFromFileText go through UTF-16
 * between UTF-8 and the ANSI code page on Windows, and pass bytes unchanged elsewhere.
 */
#include "misc/paths.h"

#include <system_error>

#include "misc/ascii.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace ks {
namespace fs = std::filesystem;

// Copies the bytes into a u8string so that the path reads them as UTF-8, whatever the narrow
// encoding of the locale.
fs::path ToFsPath(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string FromFsPath(const fs::path& path) {
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}

bool EndsWithSeparator(std::string_view path) {
  if (path.empty()) return false;
  const char last = path.back();
#ifdef _WIN32
  return last == '\\' || last == '/';
#else
  return last == '/';
#endif
}

std::string WithTrailingSeparator(std::string path) {
  if (!EndsWithSeparator(path)) path += NativeSeparator;
  return path;
}

namespace {

#ifndef _WIN32
// The entry of `folder` spelled like `name` apart from case; the exact spelling wins.
std::string FindNoCase(const std::string& folder, std::string_view name) {
  std::error_code ec;
  // An empty folder is read as the current folder.
  const fs::path base = ToFsPath(folder.empty() ? std::string(".") : folder);
  // The exact spelling is tried first: it saves listing the folder and wins even when other
  // spellings exist.
  if (fs::exists(base / ToFsPath(std::string(name)), ec)) return std::string(name);
  std::string found;
  // Errors end the scan quietly, so an unreadable folder leaves the name as given.
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = FromFsPath(it->path().filename());
    if (EqualsNoCase(entry, name)) {
      if (found.empty() || entry < found) found = entry;  // stable choice when several differ in case
    }
  }
  return found.empty() ? std::string(name) : found;
}
#endif

}  // namespace

std::string JoinGamePath(const std::string& folder, std::initializer_list<std::string_view> components) {
  std::string path = folder;
  bool first = true;
  for (std::string_view c : components) {
    // Only later components get a separator, since the folder already ends with one: "C:\Game\"
    // with gamedata and base gives "C:\Game\gamedata\base".
    if (!first) path += NativeSeparator;
    first = false;
#ifdef _WIN32
    path += c;  // Windows file names ignore case already
#else
    // The lookup runs below the path built so far, so each step uses the spelling actually found
    // for its parents.
    path += FindNoCase(path, c);
#endif
  }
  return path;
}

#ifdef _WIN32
namespace {
std::string Convert(const std::string& in, UINT from, UINT to) {
  // Empty input returns at once: a zero length passed to the conversion calls would read as their
  // failure.
  if (in.empty()) return {};
  const int wlen = MultiByteToWideChar(from, 0, in.data(), static_cast<int>(in.size()), nullptr, 0);
  if (wlen <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(wlen), L'\0');
  MultiByteToWideChar(from, 0, in.data(), static_cast<int>(in.size()), wide.data(), wlen);
  // Without WC_NO_BEST_FIT_CHARS the code page's "best fit" would turn a character it lacks into a
  // look-alike: a fullwidth backslash into a real folder separator, "Ł" into "L". It must be '?'.
  const DWORD flags = to == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int len = WideCharToMultiByte(to, flags, wide.data(), wlen, nullptr, 0, nullptr, nullptr);
  if (len <= 0) return {};
  std::string out(static_cast<std::size_t>(len), '\0');
  WideCharToMultiByte(to, flags, wide.data(), wlen, out.data(), len, nullptr, nullptr);
  return out;
}
}  // namespace

std::string PathToFileText(const std::string& utf8) { return Convert(utf8, CP_UTF8, CP_ACP); }
std::string PathFromFileText(const std::string& bytes) { return Convert(bytes, CP_ACP, CP_UTF8); }
#else
std::string PathToFileText(const std::string& utf8) { return utf8; }
std::string PathFromFileText(const std::string& bytes) { return bytes; }
#endif

std::string GamePrefsPath(const std::string& gamePath) {
  return JoinGamePath(gamePath, {"gamedata", "base", "prefs", "ClientPrefs.cs"});
}

std::string GamePrefsTmpPath(const std::string& gamePath) {
  return JoinGamePath(gamePath, {"gamedata", "base", "prefs", "ClientPrefs.TMP"});
}

std::string JoinFile(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!EndsWithSeparator(path)) path += NativeSeparator;
  path += name;
  return path;
}

}  // namespace ks
