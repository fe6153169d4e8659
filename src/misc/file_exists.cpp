#include "misc/file_exists.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "misc/paths.h"
#include "misc/regular_file.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ks {

bool FileExists(const std::string& path) noexcept { return RegularFileReader(path).isOpen(); }

bool CanCreateFileIn(const std::string& folder) noexcept {
  try {
    if (folder.empty() || folder.find('\0') != std::string::npos) return false;
    std::error_code ec;
    if (!std::filesystem::is_directory(ToFsPath(folder), ec)) return false;
#ifdef _WIN32
    const std::filesystem::path probe =
        ToFsPath(JoinFile(folder, ".kitsmith-probe-" + std::to_string(GetCurrentProcessId())));
    // Deleted by the system when the handle closes, even if we were stopped in between.
    const HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
#else
    const std::filesystem::path probe =
        ToFsPath(JoinFile(folder, ".kitsmith-probe-" + std::to_string(getpid())));
    // O_EXCL: never touch a file of that name that someone else put there.
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    close(fd);
    return unlink(probe.c_str()) == 0;
#endif
  } catch (...) {
    return false;
  }
}

}  // namespace ks
