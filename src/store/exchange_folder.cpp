/*
 * Picks the folder where the exchange-file dialog opens, and remembers the folder of the file
 * chosen there. A portable copy, whose tool folder is its program folder, always opens in the tool
 * folder and never reads or writes the small memory file. An installed copy reads the last folder
 * from that file in the tool folder and uses it only while it is still a folder and not hidden.
 * Otherwise it falls back to the documents folder, then to the tool folder.
 */
#include "store/exchange_folder.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "misc/paths.h"
#include "misc/text_file.h"

namespace ks {
namespace fs = std::filesystem;
namespace {

// Upper bound on the bytes read from the memory file.
constexpr std::size_t FolderFileCap = 64 * 1024;

bool Portable(const Platform& platform) { return platform.toolFolder() == platform.programFolder(); }

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(ToFsPath(path), ec);
}

// A folder the file manager hides: on Linux one whose name, or a parent's, starts with a dot.
bool Hidden(const std::string& path) {
#ifdef _WIN32
  (void)path;
  return false;
#else
  for (const fs::path& part : ToFsPath(path)) {
    const std::string name = FromFsPath(part);
    // A lone "." and ".." are steps of the path, not hidden names; "/home/p/.cache/x" is hidden at
    // ".cache".
    if (name.size() > 1 && name[0] == '.' && name != "..") return true;
  }
  return false;
#endif
}

}  // namespace

std::string ExchangeStartFolder(const Platform& platform) {
  const std::string tool = platform.toolFolder();
  if (Portable(platform)) return tool;
  if (std::optional<std::string> bytes =
          ReadFileBytes(JoinFile(tool, ExchangeFolderFileName), FolderFileCap)) {
    std::string last = *bytes;
    while (!last.empty() && (last.back() == '\n' || last.back() == '\r')) last.pop_back();
    if (IsFolder(last) && !Hidden(last)) return last;
  }
  const std::string documents = platform.documentsFolder();
  if (IsFolder(documents)) return documents;
  return tool;
}

void RememberExchangeFolder(const Platform& platform, const std::string& chosenFile) {
  if (Portable(platform)) return;
  std::string folder;
  try {
    // A chosen name that cannot be turned into a path ends here without remembering anything.
    folder = FromFsPath(ToFsPath(chosenFile).parent_path());
  } catch (...) {
    return;
  }
  if (!IsFolder(folder)) return;
  (void)WriteLinesAtomically(JoinFile(platform.toolFolder(), ExchangeFolderFileName), {folder});
}

}  // namespace ks
