/*
 * Checks the text file layer. LineReader splits bytes into lines and can be opened from a file
 * with a size cap. SplitLines, JoinLines and FileLineEnd keep each line's own ending, so the bytes
 * come back unchanged. FileError reports which file failed and in what way. AtomicTextWriter and
 * WriteLinesAtomically write lines ending in CR LF and leave the old file intact on any failure. A
 * WriteFaultScope makes one chosen step of a write fail for as long as the scope lives, which lets
 * every failure path be shown to keep the old bytes and leave no ".kitsmith-new" sibling.
 */
#include "misc/text_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "misc/paths.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

// Reads every line through the public calls only. If the first readLine fails, firstReadFailed is
// set and no lines are returned; otherwise the flag is left untouched. After that, atEnd drives
// the loop, and one readLine past the end must fail.
std::vector<std::string> ReadAllLines(const std::string& bytes, bool* firstReadFailed = nullptr) {
  LineReader r(bytes);
  std::vector<std::string> lines;
  std::string line;
  if (!r.readLine(line)) {
    if (firstReadFailed) *firstReadFailed = true;
    return lines;
  }
  lines.push_back(line);
  // The loop ends on atEnd rather than on readLine's result, so it also checks that the two agree:
  // every read made before atEnd turns true succeeds.
  while (!r.atEnd()) {
    EXPECT_TRUE(r.readLine(line));
    lines.push_back(line);
  }
  EXPECT_FALSE(r.readLine(line)) << "reading past the end must fail";
  return lines;
}

TEST(LineReaderTest, LinesEndAtCarriageReturn) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    std::string bytes;
    V lines;
  };
  // Only CR ends a line, and CR LF counts as a single ending. An LF not after a CR stays in the
  // text, so "a\nb\n" is one line. "a\r\r\nb" gives "a", then an empty line closed by the CR LF,
  // then "b". A final ending adds no empty line after it.
  const Case cases[] = {
      {"CR LF", "a\r\nb\r\n", V{"a", "b"}},
      {"CR alone", "a\rb\r", V{"a", "b"}},
      {"lone LF is data", "a\nb\r\nc", V{"a\nb", "c"}},
      {"last line without terminator", "a\r\nlast", V{"a", "last"}},
      {"one empty line", "\r\n", V{""}},
      {"empty line in the middle", "a\r\n\r\nb\r\n", V{"a", "", "b"}},
      {"CR CR LF: an empty line", "a\r\r\nb", V{"a", "", "b"}},
      {"LF only file is one line", "a\nb\n", V{"a\nb\n"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadAllLines(c.bytes), c.lines) << c.what;
  }
}

// A script's lines end at CR LF, LF or CR; each keeps its own end, so joining gives the bytes back.
TEST(SplitLinesTest, EveryLineKeepsItsOwnEnd) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<TextLine> lines;
    std::string_view fileEnd;
  };
  // Each TextLine holds its text and its ending. CR CR LF splits into a line ended by CR and an
  // empty line ended by CR LF. In these cases FileLineEnd gives the first line's ending ("\n" in
  // the mixed case), and "\r\n" when no line has an ending, the empty file included.
  const Case cases[] = {
      {"CR LF", "a\r\nb\r\n", {{"a", "\r\n"}, {"b", "\r\n"}}, "\r\n"},
      {"LF", "a\nb\n", {{"a", "\n"}, {"b", "\n"}}, "\n"},
      {"CR", "a\rb", {{"a", "\r"}, {"b", ""}}, "\r"},
      {"mixed, an empty line between",
       "a\n\r\nb\r\r\n",
       {{"a", "\n"}, {"", "\r\n"}, {"b", "\r"}, {"", "\r\n"}},
       "\n"},
      {"no line end at all", "a", {{"a", ""}}, "\r\n"},
      {"empty", "", {}, "\r\n"},
  };
  for (const Case& c : cases) {
    const std::vector<TextLine> lines = SplitLines(c.bytes);
    EXPECT_EQ(lines, c.lines) << c.what;
    EXPECT_EQ(JoinLines(lines), c.bytes) << c.what;
    EXPECT_EQ(FileLineEnd(lines), c.fileEnd) << c.what;
  }
}

// An empty string fails the very first read. A single byte is enough for atEnd to be false before
// anything is read.
TEST(LineReaderTest, EmptyFileFailsTheFirstRead) {
  bool failed = false;
  EXPECT_TRUE(ReadAllLines("", &failed).empty());
  EXPECT_TRUE(failed);
  LineReader r("x");
  EXPECT_FALSE(r.atEnd());
}

// open refuses a folder as well as a missing file. A file whose last line lacks an ending still
// opens, and its first line reads without the CR LF.
TEST(LineReaderTest, OpenFailsForMissingFilesAndFolders) {
  test::TempDir dir;
  EXPECT_FALSE(LineReader::open(dir.file("missing.txt")).has_value());
  EXPECT_FALSE(LineReader::open(dir.path()).has_value());
  test::WriteAll(dir.file("x.txt"), "one\r\ntwo");
  auto r = LineReader::open(dir.file("x.txt"));
  ASSERT_TRUE(r.has_value());
  std::string line;
  ASSERT_TRUE(r->readLine(line));
  EXPECT_EQ(line, "one");
}

// Each case returns the FileError left by one failed call. The path reported is the one asked for,
// even when the fault lies in a parent: a missing "no/such" folder, or a plain file standing where
// "file/x.txt" needs a folder, both give NotFound.
TEST(FileFailureTest, ReadersAndWritersSayWhichFileAndWhy) {
  test::TempDir dir;
  test::WriteAll(dir.file("big.txt"), std::string(100, 'x'));
  test::WriteAll(dir.file("file"), "x");
  struct Case {
    const char* what;
    std::function<FileError()> fail;
    std::string path;
    FileFailure kind;
  };
  // read takes its error only through the out pointer. write passes nullptr for the message string
  // and asks for the FileError alone.
  auto read = [](const std::string& path, std::size_t cap = ToolFileReadCap) {
    FileError why;
    EXPECT_FALSE(LineReader::open(path, cap, &why).has_value()) << path;
    return why;
  };
  auto write = [](const std::string& path) {
    FileError why;
    EXPECT_FALSE(WriteLinesAtomically(path, {"x"}, nullptr, &why)) << path;
    return why;
  };
  const Case cases[] = {
      {"read a missing file", [&] { return read(dir.file("missing.txt")); }, dir.file("missing.txt"),
       FileFailure::NotFound},
      {"read a folder", [&] { return read(dir.path()); }, dir.path(), FileFailure::NotRegular},
      {"read over the cap", [&] { return read(dir.file("big.txt"), 99); }, dir.file("big.txt"),
       FileFailure::TooLarge},
      {"write into a missing folder", [&] { return write(dir.file("no/such/x.txt")); },
       dir.file("no/such/x.txt"), FileFailure::NotFound},
      {"write over a folder", [&] { return write(dir.path()); }, dir.path(), FileFailure::NotRegular},
      {"write below a file", [&] { return write(dir.file("file/x.txt")); }, dir.file("file/x.txt"),
       FileFailure::NotFound},
      {"disk full",
       [&] {
         // The scope lives only inside this lambda, so the fault reaches this one write and no
         // other case.
         WriteFaultScope full({WriteFault::At::AfterBytes, 0, 28, 0});
         return write(dir.file("full.txt"));
       },
       dir.file("full.txt"), FileFailure::DiskFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FileError why = c.fail();
    EXPECT_EQ(why.kind, c.kind);
    EXPECT_EQ(why.path, c.path);
  }
}

// The old content is longer than the new, so any leftover tail would show. The file must be
// replaced whole, with every line ending CR LF, the empty one included.
TEST(AtomicTextWriterTest, WritesLinesWithCrLfAndReplacesWhole) {
  test::TempDir dir;
  const std::string path = dir.file("out.txt");
  test::WriteAll(path, "old content that is longer than the new one\r\n");
  ASSERT_TRUE(WriteLinesAtomically(path, {"one", "", "three"}));
  EXPECT_EQ(test::ReadAll(path), "one\r\n\r\nthree\r\n");
  // No sibling left behind.
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(path + ".kitsmith-new")));
}

// For each fault point, the scope must fire exactly once and the error string must be filled. The
// old bytes must stay and no sibling may remain. Once the scope has ended, the same call succeeds,
// so a failed write leaves nothing that blocks the next one.
TEST(AtomicTextWriterTest, EveryFailureKeepsTheOldBytesAndIsReported) {
  struct Case {
    const char* what;
    WriteFault fault;
  };
  const Case cases[] = {
      {"open", {WriteFault::At::Open}},
      {"first byte", {WriteFault::At::AfterBytes, 0}},
      {"mid line", {WriteFault::At::AfterBytes, 7}},
      {"sync (full disk seen at flush)", {WriteFault::At::Sync}},
      {"close", {WriteFault::At::Close}},
      {"replace", {WriteFault::At::Replace}},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    const std::string path = dir.file("keep.txt");
    test::WriteAll(path, "precious\r\nbytes\r\n");
    std::string error;
    {
      WriteFaultScope scope(c.fault);
      EXPECT_FALSE(WriteLinesAtomically(path, {"new first line", "new second line"}, &error)) << c.what;
      EXPECT_EQ(scope.fired(), 1) << c.what;
    }
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(test::ReadAll(path), "precious\r\nbytes\r\n") << c.what;
    EXPECT_FALSE(std::filesystem::exists(ToFsPath(path + ".kitsmith-new"))) << c.what;
    // The same write succeeds once the fault is gone.
    EXPECT_TRUE(WriteLinesAtomically(path, {"new"})) << c.what;
    EXPECT_EQ(test::ReadAll(path), "new\r\n") << c.what;
  }
}

// writeRaw writes its bytes exactly as given, and writeLine adds CR LF after its text. Because the
// reader ends lines only at CR, the last line starts after the CR that follows "b".
TEST(AtomicTextWriterTest, WrittenBytesReadBackByteForByte) {
  // Every byte value, a lone LF, a lone CR and Ctrl-Z: a text-mode stream anywhere would turn LF
  // into CR LF, drop CRs or stop reading at Ctrl-Z.
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  test::TempDir dir;
  const std::string path = dir.file("bytes.cs");
  AtomicTextWriter w;
  ASSERT_TRUE(w.open(path));
  ASSERT_TRUE(w.writeRaw(all));
  ASSERT_TRUE(
      w.writeRaw("a\nb\rc\x1A"
                 "d"));
  ASSERT_TRUE(w.writeLine("\xE4\x80 line"));
  ASSERT_TRUE(w.commit()) << w.error();
  const std::string expected = all +
                               "a\nb\rc\x1A"
                               "d\xE4\x80 line\r\n";
  EXPECT_EQ(ReadFileBytes(path), expected);
  // The file helper and the test's own reader must see the same bytes.
  EXPECT_EQ(test::ReadAll(path), expected);

  auto reader = LineReader::open(path);
  ASSERT_TRUE(reader.has_value());
  std::string line, last;
  while (reader->readLine(line)) last = line;
  EXPECT_EQ(last,
            "c\x1A"
            "d\xE4\x80 line");
}

// The scope differs from the disk-full one above only in its last field, 1 instead of 0. With it,
// the first write goes through, while the second fails and leaves no file at all.
TEST(AtomicTextWriterTest, FaultHitsOnlyTheChosenFile) {
  test::TempDir dir;
  WriteFaultScope scope({WriteFault::At::AfterBytes, 0, 28, 1});
  EXPECT_TRUE(WriteLinesAtomically(dir.file("a.txt"), {"a"}));
  EXPECT_FALSE(WriteLinesAtomically(dir.file("b.txt"), {"b"}));
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(dir.file("b.txt"))));
}

// Each of the 20000 lines of 40 characters gains a two-byte CR LF, so the file must hold 20000 ×
// 42 = 840000 bytes.
TEST(AtomicTextWriterTest, LargeOutputIsWrittenInFull) {
  test::TempDir dir;
  const std::string path = dir.file("big.txt");
  std::vector<std::string> lines(20000, std::string(40, 'x'));
  ASSERT_TRUE(WriteLinesAtomically(path, lines));
  EXPECT_EQ(test::ReadAll(path).size(), 20000u * 42u);
}

// The error text must name the file even though the missing part is a folder.
TEST(AtomicTextWriterTest, WritingIntoAMissingFolderFails) {
  test::TempDir dir;
  std::string error;
  EXPECT_FALSE(WriteLinesAtomically(dir.file("no/such/folder/x.txt"), {"x"}, &error));
  EXPECT_NE(error.find("x.txt"), std::string::npos) << error;
}

#ifndef _WIN32
// The write goes through the link into its target, and the link itself remains a link.
TEST(AtomicTextWriterTest, PosixOnly_SymbolicLinkStaysALink) {
  test::TempDir dir;
  const std::string real = dir.file("real.cs");
  const std::string link = dir.file("link.cs");
  test::WriteAll(real, "old\r\n");
  std::filesystem::create_symlink(ToFsPath(real), ToFsPath(link));
  ASSERT_TRUE(WriteLinesAtomically(link, {"new"}));
  EXPECT_TRUE(std::filesystem::is_symlink(ToFsPath(link)));
  EXPECT_EQ(test::ReadAll(real), "new\r\n");
}

TEST(AtomicTextWriterTest, PosixOnly_ANodeUnderTheSiblingNameIsNeverWrittenTo) {
  test::TempDir dir;
  const std::string path = dir.file("prefs.cs");
  const std::string sibling = path + ".kitsmith-new";
  test::WriteAll(path, "keep\r\n");
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
  // Followed, this link would take the new content into a device; it is neither followed nor removed.
  std::filesystem::create_symlink("/dev/full", ToFsPath(sibling));
  // With a link standing under the sibling name, the whole write fails and the target keeps its
  // old content.
  EXPECT_FALSE(WriteLinesAtomically(path, {"new"}));
  EXPECT_EQ(test::ReadAll(path), "keep\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(ToFsPath(sibling)));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));

  // A plain leftover of an interrupted run is the tool's own: it goes, and the write succeeds.
  std::filesystem::remove(ToFsPath(sibling));
  test::WriteAll(sibling, "half a file");
  // With a plain file as the leftover, the write succeeds and the sibling is gone afterwards.
  EXPECT_TRUE(WriteLinesAtomically(path, {"new"}));
  EXPECT_EQ(test::ReadAll(path), "new\r\n");
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(sibling)));
}
#endif

}  // namespace
}  // namespace ks
