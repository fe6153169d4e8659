// What the file helpers do where something other than a plain file stands: every caller gets "cannot
// be opened" at once (never a wait), and the node itself is left exactly as it was.
#include "misc/regular_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "misc/file_exists.h"
#include "misc/paths.h"
#include "misc/text_file.h"
#include "support/nodes.h"
#include "support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace ks {
namespace {
namespace fs = std::filesystem;

// The read fails once a file is longer than the cap it is given. A file of exactly ToolFileReadCap
// bytes therefore reads whole at that cap and fails at one less. The CR first and the 0x1A last
// check that neither byte is translated nor ends the read early. Without a cap, LineReader::open
// uses the tool's cap, so one extra byte makes it fail while GamePrefsReadCap still opens the
// file.
TEST(ReadCapTest, ARegularFileReadsUpToItsCapByteForByte) {
  test::TempDir dir;
  const std::string path = dir.file("big.cs");
  std::string bytes(ToolFileReadCap, 'x');
  bytes[0] = '\r';
  bytes[ToolFileReadCap - 1] = '\x1A';
  test::WriteAll(path, bytes);
  EXPECT_EQ(ReadFileBytes(path, ToolFileReadCap), bytes);
  EXPECT_EQ(ReadFileBytes(path, ToolFileReadCap - 1), std::nullopt);
  EXPECT_TRUE(LineReader::open(path).has_value()) << "the tool's own files read up to their cap";
  test::WriteAll(path, bytes + "y");
  EXPECT_FALSE(LineReader::open(path).has_value());
  EXPECT_TRUE(LineReader::open(path, GamePrefsReadCap).has_value()) << "the game's file has the larger cap";
  EXPECT_TRUE(FileExists(path)) << "a big file is still a file; its reader fails";
}

#ifndef _WIN32

// Each row builds one kind of node at ClientPrefs.cs in a fresh folder. It then checks reads, the
// atomic write and removal against the row's expectations. Snapshots of the folder tree taken
// before and after show that a refused operation leaves every node unchanged.
TEST(HostileNodeTest, PosixOnly_NothingButARegularFileIsReadWrittenOrRemoved) {
  struct Row {
    const char* what;
    // Builds the node at `path` inside `dir`; false when this machine cannot.
    std::function<bool(const test::TempDir& dir, const std::string& path)> make;
    bool exists;  // FileExists, and a read that succeeds
    bool writes;  // the atomic write succeeds
  };
  const Row rows[] = {
      {"FIFO", [](auto&, const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, false, false},
      {"link to a FIFO",
       [](const test::TempDir& d, const std::string& p) {
         fs::create_directory(d.file("nodes"));
         fs::create_symlink("nodes/fifo", p);
         // The link is made before the FIFO it names, since a link's target need not exist yet.
         // Only mkfifo's result decides whether the row can run.
         return ::mkfifo(d.file("nodes/fifo").c_str(), 0644) == 0;
       },
       false, false},
      {"link to a device that never ends",
       [](const test::TempDir& d, const std::string& p) {
         fs::create_directory(d.file("nodes"));
         fs::create_symlink(d.file("nodes/zero"), p);
         // If mknod is refused on this machine, the row is reported as skipped rather than failed.
         return ::mknod(d.file("nodes/zero").c_str(), S_IFCHR | 0644, makedev(1, 5)) == 0;
       },
       false, false},
      {"folder", [](auto&, const std::string& p) { return fs::create_directory(p); }, false, false},
      {"link loop",
       [](const test::TempDir& d, const std::string& p) {
         // The two links name each other, so any lookup that follows them fails and nothing opens
         // through either one.
         fs::create_symlink("other", p);
         // filename() keeps this link relative, pointing back at ClientPrefs.cs in the same
         // folder.
         fs::create_symlink(fs::path(p).filename(), d.file("other"));
         return true;
       },
       false, false},
      {"chain of links to a folder",
       [](const test::TempDir& d, const std::string& p) {
         fs::create_directory(d.file("folder"));
         fs::create_symlink("folder", d.file("hop"));
         // Two hops end at a folder, so a check must resolve the whole chain to see that no
         // regular file is there.
         fs::create_symlink("hop", p);
         return true;
       },
       false, false},
      // Nothing stands where the link leads: the write creates the file there, the link stays.
      {"dangling link",
       [](const test::TempDir& d, const std::string& p) {
         fs::create_directory(d.file("real"));
         fs::create_symlink("real/missing.cs", p);
         return true;
       },
       false, true},
      {"relative link to a regular file",
       [](const test::TempDir& d, const std::string& p) {
         test::WriteAll(d.file("real/prefs.cs"), "old\r\n");
         fs::create_symlink("real/prefs.cs", p);
         // The link text is relative to the link's own folder. read_symlink later returns exactly
         // "real/prefs.cs" for comparison.
         return true;
       },
       true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A fresh folder for each row keeps one row's nodes out of the next row's tree snapshot.
    test::TempDir dir;
    const std::string path = dir.file("ClientPrefs.cs");
    if (!row.make(dir, path)) {
      std::cout << "[  SKIPPED ] " << row.what << ": cannot be made on this machine\n";
      continue;
    }
    const std::string before = test::DescribeTree(dir.path());
    // This stays empty unless the node is a link. For a link, it lets the write branch prove the
    // link text is unchanged.
    const fs::path linkText = fs::is_symlink(path) ? fs::read_symlink(path) : fs::path();

    EXPECT_EQ(FileExists(path), row.exists);
    EXPECT_EQ(ReadFileBytes(path, GamePrefsReadCap).has_value(), row.exists);
    EXPECT_EQ(LineReader::open(path).has_value(), row.exists);
    EXPECT_EQ(test::DescribeTree(dir.path()), before) << "reading changes nothing";

    std::string error;
    EXPECT_EQ(WriteLinesAtomically(path, {"new"}, &error), row.writes) << error;
    if (!row.writes) {
      // A refused write must name the file in its error text.
      EXPECT_NE(error.find("ClientPrefs.cs"), std::string::npos) << error;
      EXPECT_EQ(test::DescribeTree(dir.path()), before) << "a refused write leaves every node as it was";
      EXPECT_FALSE(RemoveRegularFile(path));
      EXPECT_EQ(test::DescribeTree(dir.path()), before) << "nothing but a regular file is removed";
    } else {
      ASSERT_TRUE(fs::is_symlink(path)) << "the link stays a link";
      EXPECT_EQ(fs::read_symlink(path), linkText);
      EXPECT_EQ(ReadFileBytes(path), "new\r\n");
      // After a successful write, no ".kitsmith-new" sibling is left beside the path.
      EXPECT_FALSE(fs::exists(fs::path(path + ".kitsmith-new")));
      EXPECT_TRUE(RemoveRegularFile(path));
      EXPECT_TRUE(fs::is_symlink(path)) << "removing through a link removes the file, not the link";
      // The link now dangles, and fs::exists follows links, so it reports false even though the
      // link itself remains.
      EXPECT_FALSE(fs::exists(path));
    }
  }
}

// An unreadable file, tried as a user that lacks the right: as root only in a child process that
// has given up root, since permission bits do not stop root.
TEST(HostileNodeTest, PosixOnly_UnreadableFileCannotBeOpened) {
  test::TempDir dir;
  const std::string path = dir.file("ClientPrefs.cs");
  test::WriteAll(path, "secret\r\n");
  fs::permissions(path, fs::perms::none);
  const std::string before = test::DescribeNode(path);
  // The two answers are packed into bits: 1 if FileExists says yes, 2 if the read succeeds. So 0
  // means both refused, and a child process can report both results through its exit status.
  auto tryRead = [&] { return (FileExists(path) ? 1 : 0) | (ReadFileBytes(path).has_value() ? 2 : 0); };
  if (::geteuid() != 0) {
    EXPECT_EQ(tryRead(), 0);
  } else {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Groups go first, then the group id, then the user id, because after setuid the process may
      // no longer change the others. Any failure exits with 100.
      if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
      // The unprivileged user must still be able to enter the folder; otherwise a refusal would
      // come from the folder and not the file. 101 marks that case.
      if (::access(dir.path().c_str(), X_OK) != 0) ::_exit(101);
      ::_exit(tryRead());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Statuses of 100 and above come from the child's own setup, never from tryRead, which yields
    // 0 to 3. They skip the test rather than fail it.
    if (WEXITSTATUS(status) >= 100) GTEST_SKIP() << "cannot give up root here to try an unreadable file";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: FileExists said yes, 2: the read succeeded";
  }
  // The file's description must match its earlier one, whichever user made the attempt.
  EXPECT_EQ(test::DescribeNode(path), before);
}

#endif

#ifdef _WIN32

// Device names NUL and CON are tried both bare and inside a folder, along with a real folder and a
// live named pipe. Every helper must refuse each of them.
TEST(HostileNodeTest, WindowsOnly_DevicesPipesAndFoldersAreNoFiles) {
  test::TempDir dir;
  fs::create_directory(ToFsPath(dir.file("folder")));
  // The process id in the pipe name keeps two test processes from using the same pipe.
  const std::wstring pipeName = L"\\\\.\\pipe\\kitsmith-test-" + std::to_wstring(GetCurrentProcessId());
  HANDLE pipe = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 4, 512,
                                 512, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE) << GetLastError();
  const std::string pipePath = FromFsPath(fs::path(pipeName));
  const std::string cases[] = {dir.file("NUL"), dir.file("CON"), "NUL", dir.file("folder"), pipePath};
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(ReadFileBytes(path).has_value());
    std::string error;
    EXPECT_FALSE(WriteLinesAtomically(path, {"new"}, &error));
    EXPECT_FALSE(RemoveRegularFile(path));
  }
  CloseHandle(pipe);
  // The folder must still exist and be empty, so neither the refused write nor the refused removal
  // touched it.
  EXPECT_TRUE(fs::is_directory(ToFsPath(dir.file("folder"))));
  EXPECT_TRUE(fs::is_empty(ToFsPath(dir.path() + "\\folder")));
}

#endif

}  // namespace
}  // namespace ks
