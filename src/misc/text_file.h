#pragma once
// Text files as the tool's own files use them: single-byte lines that end at CR (an LF right after
// the CR belongs to the terminator, a lone LF is data), written with CR LF. The game's script is
// split as its reader splits it, at CR LF, LF or CR, and written back with each line's own end.
// Every read, write and close reports failure to its caller.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "misc/regular_file.h"

namespace ks {

// Reads lines from bytes held in memory; the whole file is read at open, so reading is linear and
// a read error shows at open.
class LineReader {
 public:
  explicit LineReader(std::string bytes) : bytes_(std::move(bytes)) {}

  // The file's bytes, or nothing when it cannot be opened or read (missing, no access, not a
  // regular file, bigger than `cap`).
  static std::optional<LineReader> open(const std::string& path, std::size_t cap = ToolFileReadCap,
                                        FileError* why = nullptr);

  // Reads the next line into `line`. Fails (returns false, `line` untouched) when the end had been
  // reached before the call, so an empty file fails its first read.
  bool readLine(std::string& line);

  // True once the end has been reached after a line: the last line has been read.
  bool atEnd() const { return pos_ >= bytes_.size(); }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

// Writes a file whole and replaces the old one only when the new content is complete: the lines go
// to a sibling file that is flushed, synced and closed, then renamed over the target. On any
// failure the target keeps its previous bytes and the sibling is removed. A target that is a
// symbolic link stays a link; the file it finally leads to receives the content. Only a regular
// file is replaced: where a folder, a pipe, a device or a socket stands, or links loop, the write
// fails before anything is created and leaves that node as it was.
class AtomicTextWriter {
 public:
  AtomicTextWriter() = default;
  AtomicTextWriter(const AtomicTextWriter&) = delete;
  AtomicTextWriter& operator=(const AtomicTextWriter&) = delete;
  ~AtomicTextWriter();

  bool open(const std::string& path);
  // Writes the line and CR LF.
  bool writeLine(std::string_view line);
  // Writes bytes as they are.
  bool writeRaw(std::string_view bytes);
  // Flushes, syncs, closes and replaces the target. False when any step failed, then or before.
  bool commit();
  // Drops the sibling file; the target is untouched.
  void abandon();

  // A one-line description of the last failure, for notices that give one.
  const std::string& error() const { return error_; }
  // The file and the class of the first failure, for notices that say why.
  const FileError& failure() const { return failure_; }

 private:
  bool fail(const std::string& what, FileError why);
  bool flushBuffer();

  std::string target_;
  std::string temp_;
  int fd_ = -1;
  int fileIndex_ = 0;
  std::size_t written_ = 0;
  bool failed_ = false;
  std::string buffer_;
  std::string error_;
  FileError failure_;
};

// Reads a whole regular file into memory; nothing when it cannot be opened or read, is no regular
// file, or holds more than `cap` bytes.
std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t cap = ToolFileReadCap,
                                         FileError* why = nullptr);

// A line of a file as it stands: its text and its own line end (CR LF, LF or CR; none for a last
// line without one), so that a file can be written back byte for byte.
struct TextLine {
  std::string text;
  std::string end;

  bool operator==(const TextLine&) const = default;
};

// Splits bytes into lines at CR LF, LF or CR, as a script reader sees them. Joining the lines'
// texts and ends gives back the bytes.
std::vector<TextLine> SplitLines(std::string_view bytes);
std::string JoinLines(const std::vector<TextLine>& lines);

// The line end the file uses: that of its first line that has one; CR LF for a file without any.
std::string_view FileLineEnd(const std::vector<TextLine>& lines);

// Writes the bytes as they are, as one atomic replace. False on any failure; the old file then
// keeps its bytes.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, FileError* why = nullptr);

// Writes the lines, each with CR LF, as one atomic replace. False on any failure; the old file
// then keeps its bytes.
bool WriteLinesAtomically(const std::string& path, const std::vector<std::string>& lines,
                          std::string* error = nullptr, FileError* why = nullptr);

// A seam for tests: while a WriteFaultScope is alive on this thread, writers fail at the chosen
// point, with the chosen errno, as a full disk, a locked file or a lost network drive would.
struct WriteFault {
  enum class At {
    Open,        // creating the sibling file fails
    AfterBytes,  // writing fails once `bytes` bytes have reached the file
    Sync,        // flush or fsync fails (a full disk often shows only there)
    Close,       // close fails
    Replace,     // the rename over the target fails
  };
  At at = At::Open;
  std::size_t bytes = 0;
  int error = 28;  // ENOSPC
  // Fault only the n-th file opened while the scope lives (0 = the first).
  int fileIndex = 0;
};

class WriteFaultScope {
 public:
  explicit WriteFaultScope(WriteFault fault);
  ~WriteFaultScope();
  WriteFaultScope(const WriteFaultScope&) = delete;
  WriteFaultScope& operator=(const WriteFaultScope&) = delete;
  // How many faults have actually fired.
  int fired() const;
};

}  // namespace ks
