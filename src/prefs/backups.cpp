/*
 * Keeps dated copies of the game's preferences. KeepDatedBackup reads the file and makes sure the
 * backups folder exists. It then picks a free name from BackupName, adding a number if needed, and
 * writes the copy atomically through WriteCopy. Finally it lists the folder, sorts the dated
 * copies by age and removes the oldest beyond KeptBackups. IsDatedBackup limits both the listing
 * and the removal to names of that shape.
 */
#include "prefs/backups.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

#include "misc/file_exists.h"
#include "misc/paths.h"
#include "misc/regular_file.h"
#include "misc/text_file.h"

namespace ks {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view Prefix = "ClientPrefs_";
constexpr std::string_view Suffix = ".cs";
// The length of the stamp shape "YYYY-MM-DD_HHMMSS": 4+1+2+1+2+1+6.
constexpr std::size_t StampLength = 17;

// Only names this file gives are ever removed: ClientPrefs_ and a date, as BackupName writes it,
// with or without a suffix, so that ClientPrefs_BACKUP.cs or a player's own copy never goes.
bool IsDatedBackup(std::string_view name) {
  if (!name.starts_with(Prefix) || !name.ends_with(Suffix)) return false;
  const std::string_view stamp = name.substr(Prefix.size(), name.size() - Prefix.size() - Suffix.size());
  constexpr std::string_view Shape = "dddd-dd-dd_dddddd";
  static_assert(Shape.size() == StampLength);
  // Only the first 17 characters are checked, so a name with a "_2" or any other text after the
  // stamp still matches.
  if (stamp.size() < Shape.size()) return false;
  for (std::size_t i = 0; i < Shape.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(stamp[i])) != 0;
    // A 'd' position needs a digit, and every other position needs its dash or underscore exactly.
    if (Shape[i] == 'd' ? !digit : stamp[i] != Shape[i]) return false;
  }
  return true;
}

bool WriteCopy(const std::string& bytes, const std::string& path, FileError& why) {
  AtomicTextWriter out;
  // The steps short-circuit, and failure() reports the one that stopped.
  if (out.open(path) && out.writeRaw(bytes) && out.commit()) return true;
  why = out.failure();
  return false;
}

}  // namespace

std::string BackupsFolder(const std::string& toolFolder) { return JoinFile(toolFolder, "backups"); }

std::string BackupName(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  char stamp[32];
  // The 17-character stamp fits in the buffer, and n keeps the terminator out of the name.
  const std::size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M%S", &local);
  return std::string(Prefix) + std::string(stamp, n) + std::string(Suffix);
}

bool KeepDatedBackup(const std::string& prefs, const std::string& toolFolder, FileError& why,
                     std::chrono::system_clock::time_point when) {
  const std::optional<std::string> bytes = ReadFileBytes(prefs, GamePrefsReadCap, &why);
  // A read failure returns before any folder or file is created, with why already set by
  // ReadFileBytes.
  if (!bytes) return false;
  const std::string folder = BackupsFolder(toolFolder);
  std::error_code ec;
  fs::create_directories(ToFsPath(folder), ec);
  if (ec) {
#ifdef _WIN32
    // On Windows, an error outside the generic category is reported as a Windows code and any
    // other as an errno.
    if (ec.category() != std::generic_category()) {
      why = WindowsFailure(folder, static_cast<unsigned long>(ec.value()));
      return false;
    }
#endif
    why = ErrnoFailure(folder, ec.value());
    return false;
  }
  const std::string name = BackupName(when);
  std::string path = JoinFile(folder, name);
  // Two exports within one second: the second copy takes a suffix rather than replace the first.
  for (int n = 2; fs::exists(fs::symlink_status(ToFsPath(path), ec)); ++n) {
    // The number goes before ".cs", giving "..._HHMMSS_2.cs".
    path = JoinFile(
        folder, name.substr(0, name.size() - Suffix.size()) + "_" + std::to_string(n) + std::string(Suffix));
  }
  if (!WriteCopy(*bytes, path, why)) return false;

  std::vector<fs::path> kept;
  // An error while listing only ends the loop; the new copy is already written and the function
  // still returns true.
  for (fs::directory_iterator it(ToFsPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    // Symbolic links and other non-regular entries are never collected, so they are never removed.
    if (IsDatedBackup(FromFsPath(it->path().filename())) &&
        it->symlink_status(typeEc).type() == fs::file_type::regular)
      kept.push_back(it->path());
  }
  // The names sort by age; the suffixed copies of one second after their first, _10 after _9.
  auto age = [](const fs::path& p) {
    const std::string n = FromFsPath(p.filename());
    // The stamp comes first, then the length, so the plain name (32 characters) sorts before _2
    // (34) and _9 before _10 (35).
    return std::tuple(n.substr(0, Prefix.size() + StampLength), n.size(), n);
  };
  std::sort(kept.begin(), kept.end(),
            [&age](const fs::path& a, const fs::path& b) { return age(a) < age(b); });
  // Removes from the oldest end while more than KeptBackups remain: with 12 copies, i = 0 and 1
  // go.
  for (std::size_t i = 0; i + KeptBackups < kept.size(); ++i) {
    std::error_code removeEc;
    fs::remove(kept[i], removeEc);  // one that cannot go only stays
  }
  return true;
}

}  // namespace ks
