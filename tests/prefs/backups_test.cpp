/*
 * Tests KeepDatedBackup, which copies the preferences file into a backups folder under the tool's
 * folder under a name made from a given time, keeps ten copies of its own by removing the oldest,
 * and reports failures through FileError. The fixture writes a two-line preferences file into one
 * temporary folder and passes another as the tool's folder. Times start from a fixed point, so the
 * names BackupName gives are known in advance.
 */
#include "prefs/backups.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "misc/paths.h"
#include "misc/text_file.h"
#include "support/temp_dir.h"

namespace ks {
namespace {
namespace fs = std::filesystem;
using std::chrono::seconds;

// Gives the file names in folder as a set, so the comparison ignores listing order; the directory
// iterator throws if the folder does not exist.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(ToFsPath(folder)))
    names.insert(FromFsPath(e.path().filename()));
  return names;
}

class BackupsTest : public ::testing::Test {
 protected:
  BackupsTest() { test::WriteAll(prefs_, "line 1\r\nline 2\r\n"); }
  // Also checks on every call that the returned flag and why.failed() agree.
  bool keep(std::chrono::system_clock::time_point when) {
    FileError why;
    const bool ok = KeepDatedBackup(prefs_, tool_.path(), why, when);
    EXPECT_EQ(ok, !why.failed()) << why.path;
    return ok;
  }
  std::string folder() const { return BackupsFolder(tool_.path()); }

  test::TempDir game_, tool_;
  std::string prefs_ = JoinFile(game_.path(), "ClientPrefs.cs");
  const std::chrono::system_clock::time_point start_ = std::chrono::system_clock::from_time_t(1'800'000'000);
};

// Twelve copies 61 seconds apart, each in its own second and minute: the two oldest go, while
// ClientPrefs_mine.cs and notes.txt, which are not names BackupName made, stay.
TEST_F(BackupsTest, KeepsTheLastTenCopiesAndRemovesOnlyTheOldestOfItsOwn) {
  test::WriteAll(JoinFile(folder(), "ClientPrefs_mine.cs"), "the player's own");
  test::WriteAll(JoinFile(folder(), "notes.txt"), "x");
  for (int i = 0; i < 12; ++i) {
    test::WriteAll(prefs_, "export " + std::to_string(i) + "\r\n");
    ASSERT_TRUE(keep(start_ + seconds(61 * i)));
  }
  std::set<std::string> expected = {"ClientPrefs_mine.cs", "notes.txt"};
  for (int i = 2; i < 12; ++i) expected.insert(BackupName(start_ + seconds(61 * i)));
  EXPECT_EQ(Names(folder()), expected);
  // Each holds the file as it was, byte for byte.
  EXPECT_EQ(test::ReadAll(JoinFile(folder(), BackupName(start_ + seconds(61 * 2)))), "export 2\r\n");
  EXPECT_EQ(test::ReadAll(JoinFile(folder(), BackupName(start_ + seconds(61 * 11)))), "export 11\r\n");
}

// Two copies in the same second: the second gets _2 before .cs (stem drops the last three
// characters), the first keeps its bytes. Nine more give eleven copies, so one goes, and it is the
// first, not the _2.
TEST_F(BackupsTest, ACopyOfTheSameSecondNeverReplacesTheFirstAndTheOldestStillGoesFirst) {
  const std::string first = BackupName(start_);
  ASSERT_TRUE(keep(start_));
  test::WriteAll(prefs_, "second\r\n");
  ASSERT_TRUE(keep(start_));
  const std::string stem = first.substr(0, first.size() - 3);
  EXPECT_EQ(Names(folder()), (std::set<std::string>{first, stem + "_2.cs"}));
  EXPECT_EQ(test::ReadAll(JoinFile(folder(), first)), "line 1\r\nline 2\r\n");
  EXPECT_EQ(test::ReadAll(JoinFile(folder(), stem + "_2.cs")), "second\r\n");
  for (int i = 1; i <= 9; ++i) ASSERT_TRUE(keep(start_ + seconds(i)));
  EXPECT_FALSE(fs::exists(ToFsPath(JoinFile(folder(), first))));
  EXPECT_TRUE(fs::exists(ToFsPath(JoinFile(folder(), stem + "_2.cs"))));
}

TEST_F(BackupsTest, SaysWhatWentWrong) {
  FileError why;
  EXPECT_FALSE(KeepDatedBackup(JoinFile(game_.path(), "missing.cs"), tool_.path(), why, start_));
  EXPECT_EQ(why.kind, FileFailure::NotFound);

  // A file where the folder should be.
  test::WriteAll(folder(), "in the way");
  why = {};
  EXPECT_FALSE(KeepDatedBackup(prefs_, tool_.path(), why, start_));
  EXPECT_TRUE(why.failed());
  EXPECT_EQ(test::ReadAll(folder()), "in the way");
  fs::remove(ToFsPath(folder()));

  {
    // Makes the first file the call opens fail with ENOSPC after 4 bytes; the copy must be
    // reported as DiskFull and its partial file removed.
    WriteFaultScope full({WriteFault::At::AfterBytes, 4, ENOSPC, 0});
    why = {};
    EXPECT_FALSE(KeepDatedBackup(prefs_, tool_.path(), why, start_));
    EXPECT_EQ(why.kind, FileFailure::DiskFull);
  }
  EXPECT_TRUE(Names(folder()).empty()) << "no half-written copy stays";
}

}  // namespace
}  // namespace ks
