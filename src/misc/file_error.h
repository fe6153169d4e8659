#pragma once
// Why a file could not be read or written, in classes a player can act on. The notice that reports
// a failure names the file and the reason; the words for each class live with the messages.

#include <string>

namespace ks {

enum class FileFailure {
  None,
  NoPermission,  // no access, or a read-only folder, file or medium
  DiskFull,
  NotFound,    // the file or a folder on its way does not exist
  NotRegular,  // a folder, pipe, device or link loop where a file should be
  TooLarge,    // over the reader's cap
  Locked,      // another program holds the file
  ReadOnly,    // the file itself is marked read-only
  Other,       // the system's own message says why
};

struct FileError {
  FileFailure kind = FileFailure::None;
  std::string path;
  std::string system;  // the system's message, kept for Other

  bool failed() const { return kind != FileFailure::None; }
};

// An errno value as a failure of the file at `path`.
FileError ErrnoFailure(const std::string& path, int err);

#ifdef _WIN32
// A GetLastError value as a failure of the file at `path`.
FileError WindowsFailure(const std::string& path, unsigned long code);
#endif

}  // namespace ks
