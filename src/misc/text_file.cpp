#include "misc/text_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "misc/paths.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ks {
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// Reading

std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t cap, FileError* why) {
  RegularFileReader file(path);
  std::optional<std::string> bytes = file.readAll(cap);
  if (!bytes && why) *why = file.error();
  return bytes;
}

std::optional<LineReader> LineReader::open(const std::string& path, std::size_t cap, FileError* why) {
  auto bytes = ReadFileBytes(path, cap, why);
  if (!bytes) return std::nullopt;
  return LineReader(std::move(*bytes));
}

bool LineReader::readLine(std::string& line) {
  if (pos_ >= bytes_.size()) return false;
  const std::size_t cr = bytes_.find('\r', pos_);
  if (cr == std::string::npos) {
    line.assign(bytes_, pos_, std::string::npos);
    pos_ = bytes_.size();
    return true;
  }
  line.assign(bytes_, pos_, cr - pos_);
  pos_ = cr + 1;
  if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
  return true;
}

std::vector<TextLine> SplitLines(std::string_view bytes) {
  std::vector<TextLine> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
      lines.push_back({std::string(bytes.substr(pos)), {}});
      break;
    }
    const std::size_t length = bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    lines.push_back({std::string(bytes.substr(pos, end - pos)), std::string(bytes.substr(end, length))});
    pos = end + length;
  }
  return lines;
}

std::string JoinLines(const std::vector<TextLine>& lines) {
  std::string bytes;
  for (const TextLine& line : lines) bytes += line.text + line.end;
  return bytes;
}

std::string_view FileLineEnd(const std::vector<TextLine>& lines) {
  for (const TextLine& line : lines) {
    if (!line.end.empty()) return line.end;
  }
  return "\r\n";
}

// ---------------------------------------------------------------------------------------------
// The fault seam

namespace {

struct FaultState {
  bool active = false;
  WriteFault fault;
  int opened = 0;
  int fired = 0;
};

thread_local FaultState g_fault;  // test seam only: empty unless a WriteFaultScope is alive

// The fault that applies to the file just opened as number `index`, if any.
const WriteFault* FaultFor(int index) {
  if (!g_fault.active || g_fault.fault.fileIndex != index) return nullptr;
  return &g_fault.fault;
}

constexpr std::size_t FlushThreshold = 64 * 1024;

}  // namespace

WriteFaultScope::WriteFaultScope(WriteFault fault) { g_fault = FaultState{true, fault, 0, 0}; }
WriteFaultScope::~WriteFaultScope() { g_fault = FaultState{}; }
int WriteFaultScope::fired() const { return g_fault.fired; }

// ---------------------------------------------------------------------------------------------
// Writing

namespace {

#ifdef _WIN32
// Creates the sibling afresh: a leftover file of an interrupted run is removed first; a folder, a
// device name or a link under its name makes the write fail and stays.
int OsOpen(const fs::path& p) {
  for (int attempt = 0;; ++attempt) {
    const int fd =
        _wopen(p.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd >= 0) {
      if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) == FILE_TYPE_DISK) return fd;
      (void)_close(fd);
      errno = EEXIST;
      return -1;
    }
    if (errno != EEXIST || attempt > 0) return -1;
    const DWORD attributes = GetFileAttributesW(p.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
        !DeleteFileW(p.c_str())) {
      errno = EEXIST;
      return -1;
    }
  }
}
long OsWrite(int fd, const char* data, std::size_t n) { return _write(fd, data, static_cast<unsigned>(n)); }
int OsSync(int fd) { return _commit(fd); }
int OsClose(int fd) { return _close(fd); }
bool OsReplace(const fs::path& from, const fs::path& to) {
  // Fails when another program holds the target open without sharing delete (the running game):
  // then nothing is replaced.
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
void KeepMode(int, const fs::path&) {}
void SyncFolder(const fs::path&) {}

// Why the rename over `target` was refused with access denied, which Windows answers alike for a
// read-only file, a missing permission and a file another program holds open.
FileFailure ReplaceRefusal(const fs::path& target) {
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return FileFailure::ReadOnly;
  }
  // Asking to delete it, sharing everything: only a program that holds it without sharing
  // deletion refuses that with a sharing violation.
  const HANDLE h = CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD err = GetLastError();
    return err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION ? FileFailure::Locked
                                                                         : FileFailure::NoPermission;
  }
  CloseHandle(h);
  return FileFailure::Locked;  // free again: it was held for a moment
}
#else
// Creates the sibling afresh, so that whatever stood under its name is never opened for writing:
// a leftover regular file of an interrupted run is removed first, anything else (a link, a pipe)
// makes the write fail and stays.
int OsOpen(const fs::path& p) {
  for (int attempt = 0;; ++attempt) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST || attempt > 0) return fd;
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::unlink(p.c_str()) != 0) {
      errno = EEXIST;
      return -1;
    }
  }
}
long OsWrite(int fd, const char* data, std::size_t n) { return static_cast<long>(::write(fd, data, n)); }
int OsSync(int fd) { return ::fsync(fd); }
int OsClose(int fd) { return ::close(fd); }
bool OsReplace(const fs::path& from, const fs::path& to) { return ::rename(from.c_str(), to.c_str()) == 0; }
// The new file keeps the permissions of the one it replaces.
void KeepMode(int fd, const fs::path& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) (void)::fchmod(fd, st.st_mode & 07777);
}
// Makes the rename itself durable; a failure here cannot lose the new content any more.
void SyncFolder(const fs::path& folder) {
  const int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (dfd >= 0) {
    (void)::fsync(dfd);
    (void)::close(dfd);
  }
}
#endif

std::string Describe(int err) { return std::generic_category().message(err); }

}  // namespace

AtomicTextWriter::~AtomicTextWriter() { abandon(); }

bool AtomicTextWriter::fail(const std::string& what, FileError why) {
  if (!failed_) {
    error_ = what;
    failure_ = std::move(why);
  }
  failed_ = true;
  return false;
}

bool AtomicTextWriter::open(const std::string& path) {
  abandon();
  failed_ = false;
  error_.clear();
  failure_ = {};
  written_ = 0;
  buffer_.clear();
  const int index = g_fault.active ? g_fault.opened++ : 0;
  try {
    // Write beside the file the link leads to, so that the link itself survives the replace.
    const WriteTarget resolved = ResolveWriteTarget(path);
    if (!resolved.error.empty()) return fail(resolved.error, {resolved.kind, path, resolved.error});
    target_ = resolved.path;
    const fs::path target = ToFsPath(target_);
    temp_ = target_ + ".kitsmith-new";
    if (const WriteFault* f = FaultFor(index); f && f->at == WriteFault::At::Open) {
      ++g_fault.fired;
      temp_.clear();
      return fail(path + ": cannot create: " + Describe(f->error), ErrnoFailure(path, f->error));
    }
    fd_ = OsOpen(ToFsPath(temp_));
    if (fd_ < 0) {
      const int err = errno;
      temp_.clear();
      return fail(path + ": cannot create: " + Describe(err), ErrnoFailure(path, err));
    }
    KeepMode(fd_, target);
  } catch (const std::exception& e) {
    return fail(path + ": " + e.what(), {FileFailure::Other, path, e.what()});
  }
  fileIndex_ = index;
  return true;
}

bool AtomicTextWriter::writeRaw(std::string_view bytes) {
  if (failed_ || fd_ < 0) return fail(target_ + ": not open", {FileFailure::Other, target_, "not open"});
  buffer_.append(bytes);
  if (buffer_.size() >= FlushThreshold) return flushBuffer();
  return true;
}

bool AtomicTextWriter::writeLine(std::string_view line) {
  if (!writeRaw(line)) return false;
  return writeRaw("\r\n");
}

bool AtomicTextWriter::flushBuffer() {
  const WriteFault* f = FaultFor(fileIndex_);
  std::size_t done = 0;
  while (done < buffer_.size()) {
    std::size_t n = buffer_.size() - done;
    if (f && f->at == WriteFault::At::AfterBytes) {
      if (written_ >= f->bytes) {
        ++g_fault.fired;
        return fail(
            target_ + ": write failed after " + std::to_string(written_) + " bytes: " + Describe(f->error),
            ErrnoFailure(target_, f->error));
      }
      n = std::min(n, f->bytes - written_);
    }
    const long w = OsWrite(fd_, buffer_.data() + done, n);
    if (w <= 0) {
      const int err = w < 0 ? errno : 28;
      return fail(target_ + ": write failed after " + std::to_string(written_) + " bytes: " + Describe(err),
                  ErrnoFailure(target_, err));
    }
    done += static_cast<std::size_t>(w);
    written_ += static_cast<std::size_t>(w);
  }
  buffer_.clear();
  return true;
}

bool AtomicTextWriter::commit() {
  if (failed_ || fd_ < 0) {
    abandon();
    return fail(target_ + ": not written", {FileFailure::Other, target_, "not written"});
  }
  const WriteFault* f = FaultFor(fileIndex_);
  bool ok = flushBuffer();
  if (ok) {
    if (f && f->at == WriteFault::At::Sync) {
      ++g_fault.fired;
      ok = fail(target_ + ": flush failed: " + Describe(f->error), ErrnoFailure(target_, f->error));
    } else if (OsSync(fd_) != 0) {
      const int err = errno;
      ok = fail(target_ + ": flush failed: " + Describe(err), ErrnoFailure(target_, err));
    }
  }
  const int closeResult = OsClose(fd_);
  const int closeErr = errno;
  fd_ = -1;
  if (ok) {
    if (f && f->at == WriteFault::At::Close) {
      ++g_fault.fired;
      ok = fail(target_ + ": close failed: " + Describe(f->error), ErrnoFailure(target_, f->error));
    } else if (closeResult != 0) {
      ok = fail(target_ + ": close failed: " + Describe(closeErr), ErrnoFailure(target_, closeErr));
    }
  }
  if (ok) {
    // Looked at again right before the rename: a pipe or device put there meanwhile must not be
    // renamed over.
    std::string why;
    FileFailure kind = FileFailure::None;
    if (!MayReplace(target_, why, &kind)) ok = fail(target_ + ": " + why, {kind, target_, why});
  }
#ifdef _WIN32
  if (ok) {
    // A file marked read-only is not replaced: Windows refuses it, and some of its emulations do
    // not, so the mark is honoured here alike.
    const DWORD attributes = GetFileAttributesW(ToFsPath(target_).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      ok = fail(target_ + ": read-only", {FileFailure::ReadOnly, target_, "read-only"});
    }
  }
#endif
  if (ok) {
    if (f && f->at == WriteFault::At::Replace) {
      ++g_fault.fired;
      ok = fail(target_ + ": cannot replace: " + Describe(f->error), ErrnoFailure(target_, f->error));
    } else if (!OsReplace(ToFsPath(temp_), ToFsPath(target_))) {
#ifdef _WIN32
      const DWORD code = GetLastError();
      FileError why = WindowsFailure(target_, code);
      if (code == ERROR_ACCESS_DENIED) why.kind = ReplaceRefusal(ToFsPath(target_));
      ok = fail(target_ + ": cannot replace", std::move(why));
#else
      const int err = errno;
      ok = fail(target_ + ": cannot replace: " + Describe(err), ErrnoFailure(target_, err));
#endif
    }
  }
  if (!ok) {
    abandon();
    return false;
  }
  temp_.clear();
  SyncFolder(ToFsPath(target_).parent_path());
  return true;
}

void AtomicTextWriter::abandon() {
  if (fd_ >= 0) {
    (void)OsClose(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    std::error_code ec;
    fs::remove(ToFsPath(temp_), ec);
    temp_.clear();
  }
  buffer_.clear();
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, FileError* why) {
  AtomicTextWriter w;
  const bool ok = w.open(path) && w.writeRaw(bytes) && w.commit();
  if (!ok && why) *why = w.failure();
  return ok;
}

bool WriteLinesAtomically(const std::string& path, const std::vector<std::string>& lines, std::string* error,
                          FileError* why) {
  AtomicTextWriter w;
  bool ok = w.open(path);
  for (std::size_t i = 0; ok && i < lines.size(); ++i) ok = w.writeLine(lines[i]);
  if (ok) ok = w.commit();
  if (!ok && error) *error = w.error();
  if (!ok && why) *why = w.failure();
  return ok;
}

}  // namespace ks
