#include "app/tool_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "misc/file_exists.h"
#include "misc/paths.h"
#include "support/immutable.h"
#include "support/temp_dir.h"

namespace ks {
namespace {
namespace fs = std::filesystem;

// The answer of the write test is injected, so that the same cases run on every system (Windows
// has no read-only folder that its own administrator could not write to).
TEST(ToolFolderTest, PortableUnlessTheProgramFolderIsNotTheToolsOwn) {
  struct Case {
    const char* name;
    bool writable;
    bool holdsSettings;
    bool userKnown;
    bool portable;
    bool packaged = false;
  };
  const Case cases[] = {
      {"writable folder", true, false, true, true},
      {"writable folder with settings", true, true, true, true},
      {"read-only folder that already holds settings", false, true, true, true},
      {"read-only folder: an installed copy", false, false, true, false},
      {"read-only folder, no user folder known", false, false, false, true},
      {"packaged copy started by an administrator", true, false, true, false, true},
      {"packaged copy with settings an administrator left", true, true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string program = dir.file("program");
    const std::string user = JoinFile(JoinFile(dir.file("data"), "deeper"), "kitsmith");
    fs::create_directories(ToFsPath(program));
    if (c.holdsSettings) test::WriteAll(JoinFile(program, SettingsFileName), "Lang=D\r\n");
    if (c.packaged) test::WriteAll(JoinFile(program, InstalledMarkerName), "");
    std::vector<std::string> asked;
    int lookups = 0;
    const auto lookup = [&] {
      ++lookups;
      return c.userKnown ? user : std::string();
    };
    const ToolFolder tool(program, lookup, [&](const std::string& folder) {
      asked.push_back(folder);
      return c.writable;
    });
    EXPECT_EQ(tool.portable(), c.portable);
    EXPECT_EQ(tool.path(), c.portable ? program : user);
    // The user's folder and its missing parents appear once asked for; nothing else is created.
    EXPECT_EQ(fs::is_directory(ToFsPath(user)), !c.portable);
    for (const std::string& folder : asked) EXPECT_EQ(folder, program);
    // The user's folder is looked up only when the program's will not do (on Windows that loads the shell).
    const bool programFolderWillDo = !c.packaged && (c.writable || c.holdsSettings);
    EXPECT_EQ(lookups, programFolderWillDo ? 0 : 1);
  }
}

TEST(ToolFolderTest, WritableProgramFolderIsDecidedWithoutLeavingAnything) {
  test::TempDir program;
  const ToolFolder tool = DecideToolFolder(program.path());
  EXPECT_TRUE(tool.portable());
  EXPECT_EQ(tool.path(), program.path());
  EXPECT_TRUE(fs::is_empty(ToFsPath(program.path())));
}

#ifdef _WIN32
TEST(ToolFolderTest, WindowsOnly_UserFolderIsKitsmithInLocalAppData) {
  const std::string folder = UserDataFolder();
  ASSERT_GT(folder.size(), 9u);
  EXPECT_EQ(folder.substr(folder.size() - 9), "\\Kitsmith");
  EXPECT_TRUE(FolderExists(folder.substr(0, folder.size() - 9))) << folder;
}

// The folder comes from tools/wine-locked-folder.sh, which locks it from the Linux side; Windows has
// no folder that its administrator could not write to.
TEST(ToolFolderTest, WindowsOnly_LockedProgramFolderSendsTheFilesToTheUserFolder) {
  const char* locked = std::getenv("KITSMITH_LOCKED_FOLDER");
  if (!locked || !*locked) GTEST_SKIP() << "run through tools/wine-locked-folder.sh to get a locked folder";
  EXPECT_TRUE(FolderExists(locked)) << locked;
  EXPECT_FALSE(CanCreateFileIn(locked));
  const ToolFolder tool = DecideToolFolder(locked);
  EXPECT_FALSE(tool.portable());
  EXPECT_FALSE(UserDataFolder().empty());
}
#else
// Sets or clears an environment variable for as long as it lives.
class EnvVar {
 public:
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  ~EnvVar() { set(old_); }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  void set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ToolFolderTest, PosixOnly_UserFolderFollowsXdgDataHome) {
  struct Case {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string folder;
  };
  const Case cases[] = {
      {"/data/p", "/home/p", "/data/p/kitsmith"},
      {std::nullopt, "/home/p", "/home/p/.local/share/kitsmith"},
      {"", "/home/p", "/home/p/.local/share/kitsmith"},
      {"relative/data", "/home/p", "/home/p/.local/share/kitsmith"},  // not valid, ignored
      {"/data/p", std::nullopt, "/data/p/kitsmith"},
      {std::nullopt, std::nullopt, ""},
      {std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("<unset>") + " | " + c.home.value_or("<unset>"));
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(UserDataFolder(), c.folder);
  }
}

// A folder locked with chattr +i refuses even root, as /usr/lib refuses an ordinary user.
TEST(ToolFolderTest, PosixOnly_LockedProgramFolderSendsTheFilesToTheUserFolder) {
  test::TempDir dir;
  const std::string program = dir.file("program");
  fs::create_directories(ToFsPath(program));
  EnvVar xdg("XDG_DATA_HOME", dir.file("data"));
  for (bool holdsSettings : {false, true}) {
    SCOPED_TRACE(holdsSettings ? "holds kitsmith.dat" : "empty");
    if (holdsSettings) test::WriteAll(JoinFile(program, SettingsFileName), "Lang=E\r\n");
    test::Immutable lock(program);
    if (!lock.ok()) GTEST_SKIP() << test::NotImmutableHere;
    const ToolFolder tool = DecideToolFolder(program);
    lock.release();
    EXPECT_EQ(tool.portable(), holdsSettings);
    EXPECT_EQ(tool.path(), holdsSettings ? program : dir.file("data") + "/kitsmith");
  }
}
#endif

}  // namespace
}  // namespace ks
