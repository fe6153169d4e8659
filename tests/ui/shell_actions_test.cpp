/*
 * Checks the shell actions on a FakePlatform: launching the game from a Windows path, the launch
 * buttons and their failure notice, the read-me and web links in the about panel, and closing or
 * dragging the window. Each case sets the platform's results, acts, then compares the platform's
 * log, shell calls and beeps. A click that waits on a panel runs the steps queued with then while
 * it waits, so the presses are queued before that click.
 */
#include "ui/shell_actions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/links.h"
#include "editor_fixture.h"
#include "misc/paths.h"
#include "support/temp_dir.h"

namespace ks::ui {
namespace {

using test::FakePlatform;
using test::QuitCalled;
using Log = std::vector<std::string>;

TEST(LaunchGameTest, WindowsMakesDriveAndFolderCurrentStartsTheGameAndEndsOnceItStarted) {
  struct Case {
    LaunchMode mode;
    bool folderFound;
    bool started;
    Log log;
  };
  const Log lan{
      "cd D:", "cd \\Games\\Tribes2\\gamedata\\", "pump", "shell tribes2.exe| -nologin", "pump", "beep",
      "quit"};
  // The online launch has no pump between its start and the beep.
  const Log online{"cd D:", "cd \\Games\\Tribes2\\gamedata\\", "pump", "shell sierraup.exe|", "beep", "quit"};
  // A program that did not start: the tool stays open, without the launch's beep.
  const Log lanFailed(lan.begin(), lan.begin() + 4);
  // Both failed logs keep the first four entries, ending with the shell call: no pump, beep or
  // quit follows a start that failed.
  const Log onlineFailed(online.begin(), online.begin() + 4);
  // A folder that is gone: nothing is started from wherever the tool happens to be.
  const Log folderGone{"cd D:"};
  const Case cases[] = {
      {LaunchMode::LanSolo, true, true, lan},         {LaunchMode::Online, true, true, online},
      {LaunchMode::LanSolo, true, false, lanFailed},  {LaunchMode::Online, true, false, onlineFailed},
      {LaunchMode::LanSolo, false, true, folderGone}, {LaunchMode::Online, false, true, folderGone},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    platform.setCurrentFolderResult = c.folderFound;
    platform.shellOpenResult = c.started;
    // Only a started program in a found folder reaches quit, which the fake platform reports by
    // throwing QuitCalled.
    if (c.started && c.folderFound) {
      EXPECT_THROW(LaunchGame(platform, "D:\\Games\\Tribes2\\", c.mode, TargetOs::Windows), QuitCalled);
    } else {
      EXPECT_NO_THROW(LaunchGame(platform, "D:\\Games\\Tribes2\\", c.mode, TargetOs::Windows));
    }
    EXPECT_EQ(platform.log, c.log);
    // No parameters online means none at all, not a blank.
    if (c.folderFound) {
      // The LAN parameter is passed with its leading space, " -nologin"; online passes an empty
      // string.
      EXPECT_EQ(platform.shellCalls.at(0).second, c.mode == LaunchMode::LanSolo ? " -nologin" : "");
    }
  }
}

class ShellActionsTest : public test::EditorFixture {
 protected:
  // Opens the about panel and runs `during` while its wait is pending; then "WHO CARES ?" closes it
  // unless `during` has ended the wait itself.
  void WithAboutPanel(const std::function<void()>& during, bool closeAfter = true) {
    // Queued before the click because the click only returns once the panel's wait has ended.
    then(during);
    if (closeAfter) then([this] { f.cmdAboutDone.click(); });
    f.imgAbout.enabled = true;
    f.imgAbout.click();
  }
};

#ifndef _WIN32
// The folder on disk is spelt GameData, and the launch makes the folder with that spelling
// current. The test uses real folders and is built only off Windows.
TEST_F(ShellActionsTest, LaunchButtonsStartTheGameFromItsGamedataFolder) {
  test::TempDir dir;
  std::filesystem::create_directories(ToFsPath(dir.file("T2/GameData/base/prefs")));
  state.GamePath = dir.file("T2") + "/";
  const std::pair<Control*, std::string> cases[] = {{&f.cmdLaunchLAN, "tribes2.exe"},
                                                    {&f.cmdLaunchLINE, "sierraup.exe"}};
  for (const auto& [button, program] : cases) {
    platform.log.clear();
    platform.shellCalls.clear();
    platform.currentFolders.clear();
    EXPECT_THROW(button->click(), QuitCalled);
    EXPECT_EQ(platform.currentFolders, Log{state.GamePath + "GameData"});
    ASSERT_EQ(platform.shellCalls.size(), 1u);
    EXPECT_EQ(platform.shellCalls[0].first, program);
    EXPECT_EQ(platform.log.back(), "quit");
  }
}
#endif

TEST_F(ShellActionsTest, LaunchThatCannotStartTheGameSaysSoAndKeepsTheToolOpen) {
  struct Case {
    Control* button;
    LangIndex lang;
    std::string notice;
  };
  // Each notice is the failure text in the case's language, a CRLF, then the program that was not
  // started.
  const Case cases[] = {
      {&f.cmdLaunchLAN, LangEnglish, "TRIBES 2 could not be started...sorry :-(\r\ntribes2.exe"},
      {&f.cmdLaunchLINE, LangGerman, "TRIBES 2 konnte nicht gestartet werden, sorry :-(\r\nsierraup.exe"},
  };
  f.lstFav.select(0);
  platform.shellOpenResult = false;
  for (const Case& c : cases) {
    state.Lang = c.lang;
    platform.log.clear();
    std::string shown;
    then([&] {
      shown = f.lblError.caption;
      f.cmdErrorOK.click();
    });
    EXPECT_NO_THROW(c.button->click());
    EXPECT_EQ(shown, c.notice);
    EXPECT_EQ(platform.count("quit"), 0);
    EXPECT_EQ(platform.count("beep"), 1);  // the notice's
    EXPECT_TRUE(c.button->isLive());       // back to editing, the launch can be tried again
  }
}

TEST_F(ShellActionsTest, ReadmePresentOpensInNotepadAndTheAboutPanelStays) {
  test::TempDir dir;
  platform.folder = dir.path();
  platform.tool = dir.file("user");  // an installed copy: the read-me stays where it was installed
  test::WriteAll(dir.file("readme.txt"), "read me\r\n");
  bool aboutShownAfter = false;
  WithAboutPanel([&] {
    f.imgReadme.click();
    aboutShownAfter = f.frmAbout.visible;
  });
  ASSERT_EQ(platform.shellCalls.size(), 1u);
  EXPECT_EQ(platform.shellCalls[0].first, "notepad.exe");
  EXPECT_EQ(platform.shellCalls[0].second, dir.file("readme.txt"));  // the whole path, no quotes
  EXPECT_TRUE(aboutShownAfter);
  // Opening, the read-me click and the closing of the about panel.
  EXPECT_EQ(platform.beeps, 3);
  EXPECT_TRUE(f.cmdImport.isLive());  // back to editing
}

TEST_F(ShellActionsTest, ReadmeMissingClosesTheAboutPanelWithANotice) {
  struct Case {
    LangIndex lang;
    std::string notice;
  };
  const Case cases[] = {
      {LangEnglish, "README.TXT not found. What did u do to it ?"},
      {LangGerman, "README.TXT nicht gefunden, was hast du damit angestellt ?"},
  };
  for (const Case& c : cases) {
    // A fresh empty folder for each language, so no read-me is found in either case.
    test::TempDir dir;  // empty: no read-me
    platform.folder = dir.path();
    platform.log.clear();
    state.Lang = c.lang;
    std::string shown;
    bool aboutHiddenUnderNotice = false;
    // No WHO CARES press is queued, since the missing read-me's notice ends the about wait itself.
    WithAboutPanel(
        [&] {
          // The notice's OK is queued inside the about wait, before the read-me click that shows
          // the notice and waits on it.
          then([&] {
            shown = f.lblError.caption;
            aboutHiddenUnderNotice = !f.frmAbout.visible && f.frmError.visible;
            f.cmdErrorOK.click();
          });
          f.imgReadme.click();
        },
        /*closeAfter=*/false);
    EXPECT_EQ(shown, c.notice);
    EXPECT_TRUE(aboutHiddenUnderNotice);
    EXPECT_TRUE(platform.shellCalls.empty());
    // The about panel's opening, the click and the notice; nothing after the OK.
    EXPECT_EQ(platform.log, (Log{"beep", "beep", "beep"}));
    EXPECT_FALSE(f.frmAbout.visible);
    EXPECT_FALSE(f.frmError.visible);
    // After the OK the window is fully back to editing: no wait is pending, and the commands, the
    // list and the blink are all enabled.
    EXPECT_FALSE(editor.AboutWaitPending());
    EXPECT_TRUE(f.cmdExport.enabled);
    EXPECT_TRUE(f.lstFav.enabled);
    EXPECT_TRUE(f.timAbout.enabled);
  }
}

TEST_F(ShellActionsTest, WebLinksOpenTheirAddressWithABeepAndTheAboutPanelStays) {
  const std::pair<Control*, std::string_view> cases[] = {
      {&f.lblCompany, CompanyUrl}, {&f.lblClan, ClanUrl}, {&f.lblPrivate, PrivateUrl}};
  for (const auto& [label, url] : cases) {
    platform.log.clear();
    bool aboutShownAfter = false;
    WithAboutPanel([&, label = label] {
      label->click();
      aboutShownAfter = f.frmAbout.visible;
    });
    // The opening beep, the link click's beep, the shell call with the address and nothing after
    // the bar, and the closing beep.
    EXPECT_EQ(platform.log, (Log{"beep", "beep", "shell " + std::string(url) + "|", "beep"}));
    EXPECT_TRUE(aboutShownAfter);
  }
}

TEST_F(ShellActionsTest, EndingDraggingAndTheSystemsCloseRequest) {
  struct Case {
    const char* name;
    std::function<void()> act;
    bool quits;
    Log log;
  };
  const Case cases[] = {
      {"close icon", [this] { f.imgEnd.click(); }, true, {"quit"}},
      {"system close request", [this] { f.onCloseRequest(); }, true, {"beep", "quit"}},
      {"press on the background", [this] { f.onBackgroundPress(); }, false, {"drag"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform.log.clear();
    // While a notice is up the window is locked, and these still work.
    editor.LockControls();
    if (c.quits) {
      EXPECT_THROW(c.act(), QuitCalled);
    } else {
      c.act();
    }
    // The close icon quits without a beep, the system's request beeps first, and a background
    // press only starts a drag.
    EXPECT_EQ(platform.log, c.log);
  }
}

}  // namespace
}  // namespace ks::ui
