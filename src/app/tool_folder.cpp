#include "app/tool_folder.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/settings.h"
#include "misc/file_exists.h"
#include "misc/paths.h"

#ifdef _WIN32
// windows.h first: the others build on its declarations.
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>
#endif

namespace ks {

#ifdef _WIN32
namespace {

std::string KnownFolder(REFKNOWNFOLDERID id) {
  std::string folder;
  // The shell is loaded here, when asked, rather than at every start of the program.
  using KnownFolderPath = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
  KnownFolderPath knownFolderPath = nullptr;
  if (HMODULE shell = LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
    const FARPROC proc = GetProcAddress(shell, "SHGetKnownFolderPath");
    static_assert(sizeof(knownFolderPath) == sizeof(proc));
    std::memcpy(&knownFolderPath, &proc, sizeof(proc));
  }
  PWSTR known = nullptr;
  if (knownFolderPath && SUCCEEDED(knownFolderPath(id, 0, nullptr, &known)) && known) {
    folder = FromFsPath(std::filesystem::path(known));
  }
  CoTaskMemFree(known);
  return folder;
}

}  // namespace
#endif

std::string UserDocumentsFolder() {
#ifdef _WIN32
  return KnownFolder(FOLDERID_Documents);
#else
  const char* home = std::getenv("HOME");
  return home ? std::string(home) : std::string();
#endif
}

std::string UserDataFolder() {
#ifdef _WIN32
  std::string base = KnownFolder(FOLDERID_LocalAppData);
  if (base.empty()) {
    if (const wchar_t* env = _wgetenv(L"LOCALAPPDATA")) base = FromFsPath(std::filesystem::path(env));
  }
  return base.empty() ? std::string() : JoinFile(base, "Kitsmith");
#else
  // A relative XDG_DATA_HOME is invalid and is ignored, as the freedesktop rules say.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
    return JoinFile(data, "kitsmith");
  }
  const char* home = std::getenv("HOME");
  if (!home || home[0] == '\0') return {};
  return JoinFile(JoinFile(JoinFile(home, ".local"), "share"), "kitsmith");
#endif
}

ToolFolder::ToolFolder(std::string programFolder, const UserFolderLookup& userFolder,
                       const WriteProbe& canWrite) {
  // Settings already beside the program mean a portable copy, even on a folder that has since
  // become read-only: moving away would lose them.
  const bool packaged = FileExists(JoinFile(programFolder, InstalledMarkerName));
  portable_ = !packaged && (FileExists(JoinFile(programFolder, SettingsFileName)) || canWrite(programFolder));
  std::string user = portable_ ? std::string() : userFolder();
  portable_ = portable_ || user.empty();
  folder_ = portable_ ? std::move(programFolder) : std::move(user);
}

std::string ToolFolder::path() const {
  if (!portable_) {
    std::error_code ec;
    std::filesystem::create_directories(ToFsPath(folder_), ec);
  }
  return folder_;
}

ToolFolder DecideToolFolder(const std::string& programFolder) {
  return ToolFolder(programFolder, UserDataFolder, CanCreateFileIn);
}

}  // namespace ks
