/*
 * Turns a raw errno or Windows error code into a FileError whose kind is one of the classes a
 * player can act on, and keeps the system's own message text for every code. A code not listed
 * below stays Other, so its message is the only explanation the notice can give.
 */
#include "misc/file_error.h"

#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace ks {

FileError ErrnoFailure(const std::string& path, int err) {
  // Starts as Other with the message already filled in; each case below only replaces the kind.
  FileError e{FileFailure::Other, path, std::generic_category().message(err)};
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS: e.kind = FileFailure::NoPermission; break;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      e.kind = FileFailure::DiskFull;
      break;
    case EFBIG: e.kind = FileFailure::TooLarge; break;
    case ENOENT:
    case ENOTDIR: e.kind = FileFailure::NotFound; break;
    case EISDIR:
    case ELOOP:
    case ENXIO: e.kind = FileFailure::NotRegular; break;
#ifdef ETXTBSY
    case ETXTBSY:
#endif
    case EBUSY: e.kind = FileFailure::Locked; break;
    default: break;
  }
  return e;
}

#ifdef _WIN32
FileError WindowsFailure(const std::string& path, unsigned long code) {
  // The message comes from the system category, whose message() takes an int, hence the cast of
  // the GetLastError code.
  FileError e{FileFailure::Other, path, std::system_category().message(static_cast<int>(code))};
  switch (code) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED: e.kind = FileFailure::NoPermission; break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: e.kind = FileFailure::DiskFull; break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE: e.kind = FileFailure::NotFound; break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: e.kind = FileFailure::Locked; break;
    case ERROR_DIRECTORY: e.kind = FileFailure::NotRegular; break;
    default: break;
  }
  return e;
}
#endif

}  // namespace ks
