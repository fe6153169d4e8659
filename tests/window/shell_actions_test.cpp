/*
 * Tests the shell actions behind the launch buttons, the read-me picture, the web links and the
 * ways of ending the tool. All of them run against a fake platform that records each call in its
 * log. LaunchGame is tested directly, with the fake's folder-change and start results forced. The
 * other tests click window controls through EditorFixture and use then() to queue the notice
 * answers and the about panel's closing, which run while a wait is pending. Quitting surfaces as a
 * thrown QuitCalled, so each case checks either the throw or that the tool stayed open, and then
 * the recorded log.
 */
#include "window/shell_actions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/links.h"
#include "editor_fixture.h"
#include "misc/paths.h"
#include "support/temp_dir.h"

namespace ks::window {
namespace {

using test::FakePlatform;
using test::QuitCalled;
using Log = std::vector<std::string>;

// Each case forces whether the folder change and the program start succeed. LaunchGame throws
// QuitCalled only when both succeed.
TEST(LaunchGameTest, WindowsMakesDriveAndFolderCurrentStartsTheGameAndEndsOnceItStarted) {
  struct Case {
    LaunchMode mode;
    bool folderFound;
    bool started;
    Log log;
  };
  // The drive is made current before the folder. The shell entry holds the program, a bar, then
  // the parameters. The LAN start pumps events once more after the shell call; the online start
  // does not.
  const Log lan{
      "cd D:", "cd \\Games\\Tribes2\\gamedata\\", "pump", "shell tribes2.exe| -nologin", "pump", "beep",
      "quit"};
  const Log online{"cd D:", "cd \\Games\\Tribes2\\gamedata\\", "pump", "shell sierraup.exe|", "beep", "quit"};
  // A program that did not start: the tool stays open, without the launch's beep.
  const Log lanFailed(lan.begin(), lan.begin() + 4);
  // The first four entries run up to and including the shell call, so neither the beep nor the
  // quit appears.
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
    if (c.started && c.folderFound) {
      EXPECT_THROW(LaunchGame(platform, "D:\\Games\\Tribes2\\", c.mode, TargetOs::Windows), QuitCalled);
    } else {
      EXPECT_NO_THROW(LaunchGame(platform, "D:\\Games\\Tribes2\\", c.mode, TargetOs::Windows));
    }
    EXPECT_EQ(platform.log, c.log);
    // No parameters online means none at all, not a blank.
    if (c.folderFound) {
      // The LAN parameter keeps its leading blank, " -nologin", while the online start passes an
      // empty string.
      EXPECT_EQ(platform.shellCalls.at(0).second, c.mode == LaunchMode::LanSolo ? " -nologin" : "");
    }
  }
}

class ShellActionsTest : public test::EditorFixture {
 protected:
  // Opens the about panel and runs `during` while its wait is pending; then "WHO CARES ?" closes it
  // unless `during` has ended the wait itself.
  void withAboutPanel(const std::function<void()>& during, bool closeAfter = true) {
    then(during);
    if (closeAfter) then([this] { f_.cmdAboutDone.click(); });
    f_.imgAbout.enabled = true;
    f_.imgAbout.click();
  }
};

#ifndef _WIN32
TEST_F(ShellActionsTest, LaunchButtonsStartTheGameFromItsGamedataFolder) {
  test::TempDir dir;
  // The fixture makes the game's folder tree, including GameData/base/prefs, under a temporary
  // directory.
  std::filesystem::create_directories(ToFsPath(dir.file("T2/GameData/base/prefs")));
  // Spelled as a copy from Windows may spell them.
  test::WriteAll(dir.file("T2/GameData/Tribes2.EXE"), "MZ");
  test::WriteAll(dir.file("T2/GameData/SierraUp.exe"), "MZ");
  // GamePath ends in "/" so that "GameData" can be appended to it directly.
  state_.GamePath = dir.file("T2") + "/";
  const std::pair<Control*, std::string> cases[] = {{&f_.cmdLaunchLAN, "tribes2.exe"},
                                                    {&f_.cmdLaunchLINE, "sierraup.exe"}};
  for (const auto& [button, program] : cases) {
    platform_.log.clear();
    platform_.shellCalls.clear();
    platform_.currentFolders.clear();
    EXPECT_THROW(button->click(), QuitCalled);
    // The folder made current is the GameData spelling found on disk, while the shell call names
    // the program in lower case.
    EXPECT_EQ(platform_.currentFolders, Log{state_.GamePath + "GameData"});
    ASSERT_EQ(platform_.shellCalls.size(), 1u);
    EXPECT_EQ(platform_.shellCalls[0].first, program);
    EXPECT_EQ(platform_.log.back(), "quit");
  }
}
#endif

TEST_F(ShellActionsTest, LaunchThatCannotStartTheGameSaysSoAndKeepsTheToolOpen) {
  struct Case {
    Control* button;
    LangIndex lang;
    std::string notice;
  };
  const Case cases[] = {
      {&f_.cmdLaunchLAN, LangEnglish, "TRIBES 2 could not be started...sorry :-(\r\ntribes2.exe"},
      {&f_.cmdLaunchLINE, LangGerman, "TRIBES 2 konnte nicht gestartet werden, sorry :-(\r\nsierraup.exe"},
  };
  f_.lstFav.pick(0);
  test::TempDir game;
  test::WriteAll(game.file("gamedata/tribes2.exe"), "MZ");
  test::WriteAll(game.file("gamedata/sierraup.exe"), "MZ");
  state_.GamePath = WithTrailingSeparator(game.path());
  // Every program start fails, so both buttons take the failure path.
  platform_.shellOpenResult = false;
  for (const Case& c : cases) {
    state_.Lang = c.lang;
    platform_.log.clear();
    std::string shown;
    then([&] {
      shown = f_.lblNotice.caption;
      f_.cmdNoticeOK.click();
    });
    EXPECT_NO_THROW(c.button->click());
    // The notice names the program on a second line after CRLF, in the language chosen for the
    // case.
    EXPECT_EQ(shown, c.notice);
    EXPECT_EQ(platform_.count("quit"), 0);
    EXPECT_EQ(platform_.count("beep"), 1);  // the notice's
    EXPECT_TRUE(c.button->isLive());        // back to editing, the launch can be tried again
  }
}

TEST_F(ShellActionsTest, ReadmePresentOpensInNotepadAndTheAboutPanelStays) {
  test::TempDir dir;
  platform_.folder = dir.path();
  platform_.tool = dir.file("user");  // an installed copy: the read-me stays where it was installed
  test::WriteAll(dir.file("readme.txt"), "read me\r\n");
  bool aboutShownAfter = false;
  withAboutPanel([&] {
    f_.imgReadme.click();
    aboutShownAfter = f_.frmAbout.visible;
  });
  ASSERT_EQ(platform_.shellCalls.size(), 1u);
  EXPECT_EQ(platform_.shellCalls[0].first, "notepad.exe");
  // The shell receives the read-me's full path as its parameter, with no quotes added.
  EXPECT_EQ(platform_.shellCalls[0].second, dir.file("readme.txt"));  // the whole path, no quotes
  EXPECT_TRUE(aboutShownAfter);
  // Opening, the read-me click and the closing of the about panel.
  EXPECT_EQ(platform_.beeps, 3);
  EXPECT_TRUE(f_.cmdImport.isLive());  // back to editing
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
    test::TempDir dir;  // empty: no read-me
    platform_.folder = dir.path();
    platform_.log.clear();
    state_.Lang = c.lang;
    std::string shown;
    bool aboutHiddenUnderNotice = false;
    // No closing is queued, because the missing read-me ends the about panel's wait itself.
    // aboutWaitPending is false afterwards.
    withAboutPanel(
        [&] {
          // This answer is queued from inside during, so it is there when the read-me's notice
          // starts waiting.
          then([&] {
            shown = f_.lblNotice.caption;
            aboutHiddenUnderNotice = !f_.frmAbout.visible && f_.frmNotice.visible;
            f_.cmdNoticeOK.click();
          });
          f_.imgReadme.click();
        },
        /*closeAfter=*/false);
    EXPECT_EQ(shown, c.notice);
    EXPECT_TRUE(aboutHiddenUnderNotice);
    EXPECT_TRUE(platform_.shellCalls.empty());
    // The about panel's opening, the click and the notice; nothing after the OK.
    EXPECT_EQ(platform_.log, (Log{"beep", "beep", "beep"}));
    EXPECT_FALSE(f_.frmAbout.visible);
    EXPECT_FALSE(f_.frmNotice.visible);
    EXPECT_FALSE(editor_.aboutWaitPending());
    EXPECT_TRUE(f_.cmdExport.enabled);
    EXPECT_TRUE(f_.lstFav.enabled);
    // After OK the window is unlocked again, including the favourite list and the about timer.
    EXPECT_TRUE(f_.timAbout.enabled);
  }
}

TEST_F(ShellActionsTest, WebLinksOpenTheirAddressWithABeepAndTheAboutPanelStays) {
  const std::pair<Control*, std::string_view> cases[] = {
      {&f_.lblCompany, CompanyUrl}, {&f_.lblClan, ClanUrl}, {&f_.lblPrivate, PrivateUrl}};
  for (const auto& [label, url] : cases) {
    platform_.log.clear();
    bool aboutShownAfter = false;
    // The init-capture copies the label pointer into the lambda.
    withAboutPanel([&, label = label] {
      label->click();
      aboutShownAfter = f_.frmAbout.visible;
    });
    // Two beeps, for the panel's opening and the link click, come before the shell entry, which is
    // the address followed by an empty parameter after the bar. The last beep belongs to the
    // closing.
    EXPECT_EQ(platform_.log, (Log{"beep", "beep", "shell " + std::string(url) + "|", "beep"}));
    EXPECT_TRUE(aboutShownAfter);
  }
}

TEST_F(ShellActionsTest, ALinkTheDesktopCannotOpenSaysWhatAndTheAboutPanelStays) {
  test::TempDir dir;
  platform_.folder = dir.path();
  test::WriteAll(dir.file("readme.txt"), "read me\r\n");
  platform_.shellOpenResult = false;
  const std::pair<Control*, std::string> cases[] = {{&f_.lblCompany, std::string(CompanyUrl)},
                                                    {&f_.lblClan, std::string(ClanUrl)},
                                                    {&f_.lblPrivate, std::string(PrivateUrl)},
                                                    {&f_.imgReadme, dir.file("readme.txt")}};
  for (LangIndex lang : {LangEnglish, LangGerman}) {
    state_.Lang = lang;
    for (const auto& [link, what] : cases) {
      SCOPED_TRACE(what);
      std::string shown;
      bool aboutUnderNotice = false;
      withAboutPanel(
          [&, link = link] {
            then([&] {
              shown = f_.lblNotice.caption;
              aboutUnderNotice = f_.frmAbout.visible;
              f_.cmdNoticeOK.click();
            });
            link->click();
            EXPECT_TRUE(f_.frmAbout.visible) << "the about panel stays open after the notice";
            EXPECT_FALSE(f_.cmdExport.enabled) << "and keeps the window locked";
            // The closing is queued only after the link click has returned, so the about panel's
            // own wait takes it and the notice does not.
            then([this] { f_.cmdAboutDone.click(); });
          },
          /*closeAfter=*/false);
      // The notice is the LinkFailed text, then CRLF, then the address or the read-me's full path.
      EXPECT_EQ(shown, std::string(Text(Msg::LinkFailed, lang)) + "\r\n" + what);
      EXPECT_TRUE(aboutUnderNotice);
    }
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
      {"close icon", [this] { f_.imgEnd.click(); }, true, {"quit"}},
      {"system close request", [this] { f_.onCloseRequest(); }, true, {"beep", "quit"}},
      {"press on the background", [this] { f_.onBackgroundPress(); }, false, {"drag"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform_.log.clear();
    // While a notice is up the window is locked, and these still work.
    editor_.LockControls();
    if (c.quits) {
      EXPECT_THROW(c.act(), QuitCalled);
    } else {
      c.act();
    }
    EXPECT_EQ(platform_.log, c.log);
  }
}

}  // namespace
}  // namespace ks::window
