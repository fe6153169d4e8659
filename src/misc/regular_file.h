#pragma once
// Where the tool expects a file, the file system may hold something else: a pipe that never ends,
// a device, a socket, a folder, a link that leads to one of those or nowhere, or a file far too big
// to be what it claims. Only a regular file is read, written over or removed; anything else is a
// file that cannot be opened, which every caller already reports.

#include <cstddef>
#include <optional>
#include <string>

#include "misc/file_error.h"

namespace ks {

// The most a reader takes in: far above any real file of its kind, far below what would stall the
// window or exhaust memory. A bigger file fails as one that cannot be read, and is read no further.
inline constexpr std::size_t GamePrefsReadCap = std::size_t{64} << 20;  // ClientPrefs.cs, its copies
inline constexpr std::size_t ToolFileReadCap = std::size_t{1} << 20;    // kitsmith.dat, preset.dat, *.KJZ

// A regular file open for reading. Opening never waits (for a pipe's writer, for a device), and the
// kind is checked on the open handle, so nothing can be swapped in between check and read.
class RegularFileReader {
 public:
  explicit RegularFileReader(const std::string& path) noexcept;
  ~RegularFileReader();
  RegularFileReader(const RegularFileReader&) = delete;
  RegularFileReader& operator=(const RegularFileReader&) = delete;

  bool isOpen() const;
  // The whole content when it is at most `cap` bytes; nothing when it is bigger or a read fails.
  std::optional<std::string> readAll(std::size_t cap);
  // Why the file could not be opened or read; kind None while nothing failed.
  const FileError& error() const { return error_; }

 private:
  void close();
  // Reads at most `room` bytes: how many were read, 0 at the end, nothing when the read fails.
  std::optional<std::size_t> readSome(char* into, std::size_t room);
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
  unsigned long long size_ = 0;
  std::string path_;
  FileError error_;
};

// The file a write to `path` lands in: links followed to their final target. `error` is empty when
// nothing or a regular file stands there; otherwise it says why the write must not happen (a folder,
// a pipe or device, a link loop).
struct WriteTarget {
  std::string path;
  std::string error;
  FileFailure kind = FileFailure::None;
};
WriteTarget ResolveWriteTarget(const std::string& path);

// Whether nothing or a regular file stands at `path` itself, no link followed; `why` says otherwise.
bool MayReplace(const std::string& path, std::string& why, FileFailure* kind = nullptr);

// Removes the file that `path` leads to (links followed, a link itself stays) when it is a regular
// file; anything else stays as it is. True when a file was removed.
bool RemoveRegularFile(const std::string& path) noexcept;

}  // namespace ks
