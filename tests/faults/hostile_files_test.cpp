// The window on files that are not files: a pipe, a device, a file far over its cap, where the game's
// preferences, the settings, the preset or an exchange file should be. Each ends in the notice the
// operation already has, the window goes on answering, and the node is left as it was.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "misc/paths.h"
#include "misc/regular_file.h"
#include "model/messages.h"
#include "prefs/import_export.h"
#include "store/preset.h"
#include "support/fake_platform.h"
#include "support/nodes.h"
#include "support/sample_window.h"
#include "support/temp_dir.h"
#include "window/editor.h"

namespace ks::window {
namespace {
namespace fs = std::filesystem;

// The text the window shows for a message; the folder notice carries its second line.
std::string Say(Msg id) {
  return id == Msg::FolderNotFound ? FolderNotFoundNotice(LangEnglish) : std::string(Text(id, LangEnglish));
}

// A program folder whose settings name a game folder with the sample, and the editor on them.
struct Window : test::SampleWindow {
  Window() { test::WriteAll(settings(), "Lang=E\r\nTribes2=" + game + "\r\n"); }
  void launch() {
    pressOkOnNotices(4);
    editor.Form_Load();
    platform.actions.clear();
  }
  static void makeFifo(const std::string& path) {
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  }
  // A link at `path` to a FIFO in a folder of its own, so that the check covers both.
  void linkToFifo(const std::string& path) {
    const std::string fifo = games.file("elsewhere/pipe");
    fs::create_directories(games.file("elsewhere"));
    makeFifo(fifo);
    fs::remove(path);
    fs::create_symlink(fifo, path);
  }
  // Every node of both folders.
  std::string nodes() const { return test::DescribeTree(program.path()) + test::DescribeTree(games.path()); }
  // Every link, pipe and device of both folders: what the tool must never change.
  std::string foreignNodes() const {
    std::string all;
    for (const std::string& folder : {program.path(), games.path()}) {
      for (const auto& entry : fs::recursive_directory_iterator(ToFsPath(folder))) {
        if (entry.is_symlink() || (!entry.is_regular_file() && !entry.is_directory()))
          all += test::DescribeNode(FromFsPath(entry.path())) + "\n";
      }
    }
    return all;
  }
};

TEST(HostileFilesTest, PosixOnly_StartUpOnFilesThatAreNoFiles) {
  struct Row {
    const char* what;
    std::function<void(Window&)> make;
    std::vector<Msg> notices;
    bool favourites;  // the twenty favourites were read
  };
  const Row rows[] = {
      // The stored folder no longer holds a game; the player shows another one.
      {"ClientPrefs.cs is a FIFO",
       [](Window& t) {
         Window::makeFifo(t.prefs);
         test::CopySampleGame(t.games.file("Other"));
         t.platform.browseAnswers.push_back(t.games.file("Other"));
       },
       {Msg::FolderNotFound},
       true},
      {"ClientPrefs.cs is over its cap",
       [](Window& t) { fs::resize_file(t.prefs, GamePrefsReadCap + 1); },
       {Msg::ImportFailed},
       false},
      // No settings to read: the first start; the pipe cannot take them, which the language list says.
      {"kitsmith.dat is a FIFO",
       [](Window& t) {
         Window::makeFifo(t.program.file("kitsmith.dat"));
         t.platform.browseAnswers.push_back(t.game);
       },
       {Msg::FirstStart, Msg::SettingsNotWritten},
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Window t;
    row.make(t);
    const std::string before = t.foreignNodes();
    t.launch();
    // Each notice as its first line: a failure's file and reason follow on lines of their own.
    std::vector<std::string> expected, firstLines;
    for (Msg id : row.notices) expected.push_back(std::string(Text(id, LangEnglish)));
    for (const std::string& n : t.notices) firstLines.push_back(n.substr(0, n.find("\r\n")));
    EXPECT_EQ(firstLines, expected);
    EXPECT_EQ(t.f.lstFav.items.size(), row.favourites ? 20u : 0u);
    EXPECT_TRUE(t.f.shown);
    EXPECT_EQ(t.platform.count("quit"), 0);
    EXPECT_EQ(t.foreignNodes(), before) << "nothing that is not a regular file changed";
  }
}

TEST(HostileFilesTest, PosixOnly_CommandsOnFilesThatAreNoFiles) {
  struct Row {
    const char* what;
    std::function<void(Window&)> make;
    std::function<void(Window&)> click;
    Msg notice;  // the notice the command shows; an exchange file's notice carries a path after it
  };
  const Row rows[] = {
      {"SAVE PRESET over a link to a FIFO", [](auto& t) { t.linkToFifo(t.program.file("preset.dat")); },
       [](auto& t) { t.f.cmdSavePre.click(); }, Msg::PresetSaveFailed},
      {"LOAD PRESET from a FIFO", [](auto& t) { Window::makeFifo(t.program.file("preset.dat")); },
       [](auto& t) { t.f.cmdLoadPre.click(); }, Msg::PresetMissing},
      {"EXPORT T2 with ClientPrefs.cs a link to a FIFO", [](auto& t) { t.linkToFifo(t.prefs); },
       [](auto& t) { t.f.cmdExport.click(); }, Msg::ExportFailed},
      {"EXPORT FILE over a link to a FIFO",
       [](auto& t) {
         t.linkToFifo(t.program.file("OUT.KJZ"));
         t.platform.pickAnswers.push_back(t.program.file("OUT.KJZ"));
       },
       [](auto& t) { t.f.cmdExpFile.click(); }, Msg::FileFailed},
      {"IMPORT FILE from a FIFO",
       [](auto& t) {
         Window::makeFifo(t.program.file("IN.KJZ"));
         t.platform.pickAnswers.push_back(t.program.file("IN.KJZ"));
       },
       [](auto& t) { t.f.cmdImpFile.click(); }, Msg::FileFailed},
      // Last: where no device node can be made, the rest has run.
      {"SAVE PRESET over a link to a device",
       [](auto& t) {
         fs::create_directories(t.games.file("elsewhere"));
         if (::mknod(t.games.file("elsewhere/zero").c_str(), S_IFCHR | 0644, makedev(1, 5)) != 0) {
           GTEST_SKIP() << "cannot make a device node here";
         }
         fs::create_symlink(t.games.file("elsewhere/zero"), t.program.file("preset.dat"));
       },
       [](auto& t) { t.f.cmdSavePre.click(); }, Msg::PresetSaveFailed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Window t;
    t.launch();
    ASSERT_TRUE(t.notices.empty());
    row.make(t);
    if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
    const FavRecord favourite = t.state.current();
    const std::string before = t.nodes();
    t.pressOkOnNotices(1);
    row.click(t);
    ASSERT_EQ(t.notices.size(), 1u);
    EXPECT_EQ(t.notices[0].rfind(Say(row.notice) + "\r\n", 0), 0u) << t.notices[0];
    EXPECT_TRUE(t.notices[0].ends_with("\r\nThis is not a regular file.")) << t.notices[0];
    EXPECT_EQ(t.nodes(), before) << "no node changed";
    EXPECT_EQ(t.state.current(), favourite);
    EXPECT_TRUE(t.f.lstFav.enabled) << "the window answers again after the notice";
  }
}

}  // namespace
}  // namespace ks::window

#endif
