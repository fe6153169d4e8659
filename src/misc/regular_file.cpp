#include "misc/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "misc/paths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ks {
namespace fs = std::filesystem;

namespace {

// As many links as the kernel follows before it reports a loop.
constexpr int MaxLinkHops = 40;
constexpr std::size_t ChunkSize = 64 * 1024;

std::string Describe(int err) { return std::generic_category().message(err); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reading

#ifdef _WIN32

RegularFileReader::RegularFileReader(const std::string& path) noexcept {
  try {
    path_ = path;
    if (path.empty() || path.find('\0') != std::string::npos) {
      error_ = WindowsFailure(path, ERROR_FILE_NOT_FOUND);
      return;
    }
    // The sharing a C runtime's fopen grants: the game may hold its file open for writing.
    HANDLE h = CreateFileW(ToFsPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      error_ = WindowsFailure(path, GetLastError());
      // A folder refuses to be opened as a file with "access denied"; it is no file at all.
      const DWORD attributes = GetFileAttributesW(ToFsPath(path).c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error_.kind = FileFailure::NotRegular;
      }
      return;
    }
    // CON, NUL, COM1 are character devices and a pipe is a pipe, in any folder; only a disk file
    // that is not a folder counts.
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      CloseHandle(h);
      error_ = {FileFailure::NotRegular, path, {}};
      return;
    }
    handle_ = h;
    size_ = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  } catch (...) {
  }
}

bool RegularFileReader::isOpen() const { return handle_ != nullptr; }

void RegularFileReader::close() {
  if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
}

std::optional<std::size_t> RegularFileReader::readSome(char* into, std::size_t room) {
  DWORD got = 0;
  if (!ReadFile(static_cast<HANDLE>(handle_), into, static_cast<DWORD>(room), &got, nullptr)) {
    return std::nullopt;
  }
  return got;
}

#else

RegularFileReader::RegularFileReader(const std::string& path) noexcept {
  try {
    path_ = path;
    if (path.empty() || path.find('\0') != std::string::npos) {
      error_ = ErrnoFailure(path, ENOENT);
      return;
    }
    const fs::path p = ToFsPath(path);
    // Some devices act on being opened (a tape rewinds, a watchdog arms): what is plainly no file
    // is not opened at all. The check on the open descriptor below is the one that counts.
    struct stat before {};
    if (::stat(p.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
      error_ = {FileFailure::NotRegular, path, {}};
      return;
    }
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      error_ = ErrnoFailure(path, errno);
      return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      (void)::close(fd);
      error_ = {FileFailure::NotRegular, path, {}};
      return;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      error_ = ErrnoFailure(path, errno);
      (void)::close(fd);
      return;
    }
    fd_ = fd;
    size_ = static_cast<unsigned long long>(st.st_size);
  } catch (...) {
  }
}

bool RegularFileReader::isOpen() const { return fd_ >= 0; }

void RegularFileReader::close() {
  if (fd_ >= 0) (void)::close(fd_);
  fd_ = -1;
}

std::optional<std::size_t> RegularFileReader::readSome(char* into, std::size_t room) {
  for (;;) {
    const ssize_t got = ::read(fd_, into, room);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return std::nullopt;
  }
}

#endif

RegularFileReader::~RegularFileReader() { close(); }

std::optional<std::string> RegularFileReader::readAll(std::size_t cap) {
  if (!isOpen()) return std::nullopt;
  const FileError tooLarge{FileFailure::TooLarge, path_, {}};
  if (size_ > cap) {
    error_ = tooLarge;
    return std::nullopt;
  }
  try {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size_));
    char chunk[ChunkSize];
    for (;;) {
      const std::optional<std::size_t> got = readSome(chunk, std::min(sizeof chunk, cap + 1 - bytes.size()));
      if (!got) {
#ifdef _WIN32
        error_ = WindowsFailure(path_, GetLastError());
#else
        error_ = ErrnoFailure(path_, errno);
#endif
        return std::nullopt;
      }
      if (*got == 0) return bytes;
      bytes.append(chunk, *got);
      if (bytes.size() > cap) {  // it grew while being read
        error_ = tooLarge;
        return std::nullopt;
      }
    }
  } catch (...) {
    error_ = tooLarge;  // the memory for it could not be had
    return std::nullopt;
  }
}

// ---------------------------------------------------------------------------------------------
// Writing and removing

#ifdef _WIN32

bool MayReplace(const std::string& path, std::string& why, FileFailure* kind) {
  if (kind) *kind = FileFailure::NotRegular;
  // No access asked for: this only looks at what stands there, and does not disturb a program
  // that holds the file open.
  HANDLE h = CreateFileW(ToFsPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return true;  // nothing there, or the write itself will say why
  const DWORD type = GetFileType(h);
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = type == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info);
  CloseHandle(h);
  if (known && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    why = "is a folder";
    return false;
  }
  if (type != FILE_TYPE_DISK) {
    why = "is not a regular file";
    return false;
  }
  return true;
}

#else

bool MayReplace(const std::string& path, std::string& why, FileFailure* kind) {
  struct stat st {};
  if (::lstat(ToFsPath(path).c_str(), &st) != 0) {
    const int err = errno;
    if (err == ENOENT) return true;  // nothing stands there: the write creates the file
    why = Describe(err);
    if (kind) *kind = ErrnoFailure(path, err).kind;
    return false;
  }
  if (kind) *kind = FileFailure::NotRegular;
  if (S_ISREG(st.st_mode)) return true;
  why = S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file";
  return false;
}

#endif

WriteTarget ResolveWriteTarget(const std::string& path) {
  WriteTarget target;
  try {
    fs::path p = ToFsPath(path);
    for (int hop = 0;; ++hop) {
      std::error_code ec;
      if (fs::symlink_status(p, ec).type() != fs::file_type::symlink) break;
      if (hop == MaxLinkHops) {
        target.error = path + ": " + Describe(ELOOP);
        target.kind = FileFailure::NotRegular;
        return target;
      }
      const fs::path next = fs::read_symlink(p, ec);
      if (ec) {
        target.error = path + ": " + ec.message();
        target.kind = FileFailure::Other;
        return target;
      }
      p = next.is_absolute() ? next : p.parent_path() / next;
    }
    target.path = FromFsPath(p);
    std::string why;
    FileFailure kind = FileFailure::None;
    if (!MayReplace(target.path, why, &kind)) {
      target.error = path + ": " + why;
      target.kind = kind;
    }
  } catch (const std::exception& e) {
    target.error = path + ": " + e.what();
    target.kind = FileFailure::Other;
  }
  return target;
}

bool RemoveRegularFile(const std::string& path) noexcept {
  try {
    const WriteTarget target = ResolveWriteTarget(path);
    if (!target.error.empty()) return false;
    const fs::path p = ToFsPath(target.path);
    std::error_code ec;
    if (fs::symlink_status(p, ec).type() != fs::file_type::regular) return false;
    return fs::remove(p, ec);
  } catch (...) {
    return false;
  }
}

}  // namespace ks
