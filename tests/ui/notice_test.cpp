#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "editor_fixture.h"
#include "ui/text_fit.h"

namespace ks::ui {
namespace {

using test::EditorFixture;

// In front of every other control of the window (frames' children stack among themselves).
bool InFrontOfAll(const MainForm& f, const Control& panel) {
  for (const Control* c : f.controls()) {
    if (c != &panel && !c->parent && c->z >= panel.z) return false;
  }
  return true;
}

TEST_F(EditorFixture, NoticeBeforeTheWindowIsShownShowsItLockedWithThePanelOnTop) {
  ASSERT_FALSE(f.shown);
  bool checked = false;
  then([&] {
    EXPECT_TRUE(f.shown);
    EXPECT_FALSE(f.lstFav.enabled);
    EXPECT_FALSE(f.timAbout.enabled);
    EXPECT_TRUE(f.frmError.visible && f.frmError2.visible);
    EXPECT_TRUE(InFrontOfAll(f, f.frmError));
    EXPECT_GT(f.frmError2.z, f.frmAbout.z);
    EXPECT_TRUE(f.cmdErrorOK.isLive());
    EXPECT_EQ(f.lblError.caption, "first start");
    EXPECT_EQ(platform.beeps, 1);
    checked = true;
    f.cmdErrorOK.click();
  });
  editor.ShowNotice("first start");
  EXPECT_TRUE(checked);
  EXPECT_FALSE(f.frmError.visible || f.frmError2.visible);
  EXPECT_TRUE(f.cmdImport.isLive());
  EXPECT_TRUE(f.lstFav.enabled);
  EXPECT_EQ(platform.waits, 1);  // one blocking wait, no polling of the event pump
  EXPECT_EQ(platform.count("pump"), 0);
}

// A message of three or four lines grows the panel so that every line shows; a path too long for a
// line is shortened in the middle; the next short notice has the panel of the design again.
TEST_F(EditorFixture, LongNoticesGrowThePanelAndShortenAVeryLongPath) {
  const std::string longPath = "/home/player/" + std::string(150, 'x') + "/Tribes2/exchange/ALL.KJZ";
  struct Case {
    const char* what;
    std::string text;
    bool grows;
  };
  struct Shown {
    double frameTop = 0, frameHeight = 0, labelHeight = 0, okTop = 0;
    std::string caption;
  };
  const Case cases[] = {
      {"export with a long path", english(Msg::FileExported) + "\r\n" + longPath, false},
      {"failure description",
       english(Msg::FileFailed) + "\r\n/home/player/T2/ALL.KJZ: not written, favourite 3: " +
           "weapon slot 2 value 123 does not fit a two-digit field, and the rest of a long " +
           "description that wraps onto a fourth line",
       true},
      {"short again", "short", false},
  };
  const MainForm design;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shown shown;
    then([&] {
      shown = {f.frmError.top, f.frmError.height, f.lblError.height, f.cmdErrorOK.top, f.lblError.caption};
      f.cmdErrorOK.click();
    });
    editor.ShowNotice(c.text);
    const double lineHeight = EstimateTextSize("Ag", f.lblError.font).height;
    const int lines = CountWrappedLines(shown.caption, f.lblError.width - 120, [&](const std::string& s) {
      return EstimateTextSize(s, f.lblError.font);
    });
    EXPECT_GE(shown.labelHeight, lines * lineHeight) << "every line shows";
    EXPECT_LE(lines, 4);
    EXPECT_EQ(shown.frameHeight > design.frmError.height, c.grows);
    // The OK button moves down with the label and stays inside the frame.
    EXPECT_EQ(shown.okTop - shown.labelHeight, design.cmdErrorOK.top - design.lblError.height);
    EXPECT_LE(shown.okTop + f.cmdErrorOK.height, shown.frameHeight);
    EXPECT_EQ(shown.frameTop + shown.frameHeight / 2, design.frmError.top + design.frmError.height / 2)
        << "the panel stays centred";
    if (c.text.find(longPath) != std::string::npos) {
      EXPECT_TRUE(shown.caption.starts_with(english(Msg::FileExported) + "\r\n/home/player/xxx"));
      EXPECT_TRUE(shown.caption.ends_with("xxx/Tribes2/exchange/ALL.KJZ"));
      EXPECT_NE(shown.caption.find("\xE2\x80\xA6"), std::string::npos);
    } else {
      EXPECT_EQ(shown.caption, c.text);
    }
  }
}

TEST_F(EditorFixture, TwoNoticesInARowEachWaitForTheirOwnOk) {
  f.cmdErrorOK.click();  // a press while no notice is open must not end the next one
  int okPresses = 0;
  for (int i = 0; i < 2; ++i) {
    then([] {});  // an unrelated event first: the notice keeps waiting
    then([&] {
      ++okPresses;
      f.cmdErrorOK.click();
    });
  }
  editor.ShowNotice("one");
  EXPECT_EQ(okPresses, 1);
  editor.ShowNotice("two");
  EXPECT_EQ(okPresses, 2);
  EXPECT_EQ(f.lblError.caption, "two");
  EXPECT_EQ(platform.beeps, 2);
  EXPECT_TRUE(platform.actions.empty());
}

TEST_F(EditorFixture, NoticeHeadingFollowsTheLanguage) {
  for (auto [lang, heading] : {std::pair{LangGerman, "[ HINWEIS ]"}, std::pair{LangEnglish, "[ NOTICE ]"}}) {
    state.Lang = lang;
    editor.ApplyLanguage();
    thenPressOk();
    editor.ShowNotice("text");
    EXPECT_EQ(f.lblError2.caption, heading);
    EXPECT_EQ(f.cmdErrorOK.caption, "OK ?");
  }
}

TEST_F(EditorFixture, AfterANoticeEveryWeaponPictureIsEnabledAndTheBlinkRuns) {
  fav(0).Armor = ArmorScout;
  f.lstFav.select(0);
  ASSERT_FALSE(f.picWeapon(4).enabled);
  editor.LockControls();  // an operation that had locked the window before its notice
  thenPressOk();
  editor.ShowNotice("done");
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(f.picWeapon(i).enabled) << i;
  EXPECT_TRUE(f.timAbout.enabled);
  EXPECT_TRUE(f.cmdExport.enabled);
}

TEST_F(EditorFixture, AboutIconDoesNothingBeforeAFavouriteIsSelected) {
  f.imgAbout.click();
  EXPECT_EQ(platform.beeps, 0);
  EXPECT_FALSE(f.frmAbout.visible);
  EXPECT_EQ(platform.waits, 0);
}

TEST_F(EditorFixture, SecondAboutClickBeepsAndOneDonePressClosesIt) {
  f.lstFav.select(0);
  then([&] {
    EXPECT_TRUE(f.frmAbout.visible);
    EXPECT_FALSE(f.lstFav.enabled);
    f.imgAbout.click();
  });
  then([&] {
    EXPECT_TRUE(f.frmAbout.visible);
    EXPECT_EQ(platform.beeps, 2);
    f.cmdAboutDone.click();
  });
  f.imgAbout.click();
  EXPECT_FALSE(f.frmAbout.visible);
  EXPECT_EQ(platform.beeps, 3);
  EXPECT_TRUE(f.lstFav.enabled);
  EXPECT_FALSE(editor.AboutWaitPending());
  EXPECT_TRUE(platform.actions.empty());
  // The next notice waits for its own OK again.
  then([] {});
  thenPressOk();
  editor.ShowNotice("next");
  EXPECT_TRUE(platform.actions.empty());
}

TEST_F(EditorFixture, BlinkAlternatesAndFreezesWhileLocked) {
  f.lstFav.select(0);
  f.timAbout.tick();
  EXPECT_EQ(f.imgAbout.picture, Pic::AboutOn);
  f.timAbout.tick();
  EXPECT_EQ(f.imgAbout.picture, Pic::AboutOff);
  f.timAbout.tick();
  editor.LockControls();
  f.timAbout.tick();
  EXPECT_EQ(f.imgAbout.picture, Pic::AboutOn);
  EXPECT_EQ(editor.BlinkState, 1);
  editor.UnlockControls();
  f.timAbout.tick();
  EXPECT_EQ(f.imgAbout.picture, Pic::AboutOff);
}

// What the user can reach of the editing controls and commands: the names of those still live. A
// grenade pick and typed text are tried, as the view forwards them, and must change nothing.
std::vector<std::string> LiveForTheUser(MainForm& f, FavRecord& fav) {
  std::vector<std::string> live;
  for (const Control* c : std::initializer_list<const Control*>{
           &f.lstFav, &f.txtName, &f.cmbPack, &f.cmbGren, &f.picArmor, &f.picWeapon(0), &f.cmdImport,
           &f.cmdExport, &f.cmdSavePre, &f.cmdLoadPre, &f.cmbLang, &f.cmdLaunchLAN, &f.cmdLaunchLINE,
           &f.cmdImpFile, &f.cmdExpFile}) {
    if (c->isLive()) live.push_back(c->name());
  }
  const FavRecord before = fav;
  f.cmbGren.pick(before.Gren == 3 ? 4 : 3);
  f.txtName.type(before.Name + "x");
  if (fav.Gren != before.Gren) live.push_back("grenade pick went through");
  if (fav.Name != before.Name) live.push_back("typing went through");
  return live;
}

// The about icon stays usable during a notice, so both waits can be pending at once; whichever
// panel closes first, the other keeps the window locked.
TEST_F(EditorFixture, NoticeOkDuringTheAboutPanelEndsOnlyTheNoticeAndTheWindowStaysLocked) {
  f.lstFav.select(0);
  bool noticeReturned = false;
  then([&] { f.imgAbout.click(); });
  then([&] {
    f.cmdErrorOK.click();
    EXPECT_FALSE(f.frmError.visible);
  });
  then([&] {
    EXPECT_TRUE(f.frmAbout.visible);  // the OK did not close the about panel
    EXPECT_FALSE(noticeReturned);
    EXPECT_EQ(LiveForTheUser(f, fav(0)), std::vector<std::string>{});
    EXPECT_FALSE(f.timAbout.enabled);
    f.cmdAboutDone.click();
  });
  editor.ShowNotice("notice");
  noticeReturned = true;
  EXPECT_FALSE(f.frmAbout.visible);
  // Back to editing: the pick goes through now.
  f.cmbGren.pick(3);
  EXPECT_EQ(fav(0).Gren, 3);
  EXPECT_TRUE(f.lstFav.isLive() && f.cmdExport.isLive() && f.cmdLaunchLAN.isLive());
  EXPECT_EQ(platform.beeps, 3);  // notice, about opened, about closed
  EXPECT_TRUE(platform.actions.empty());
}

TEST_F(EditorFixture, AboutClosedFirstLeavesTheNoticeWaitingAndLocked) {
  f.lstFav.select(0);
  then([&] { f.imgAbout.click(); });
  then([&] { f.cmdAboutDone.click(); });
  then([&] {
    EXPECT_FALSE(f.frmAbout.visible);
    EXPECT_TRUE(f.frmError.visible);
    EXPECT_EQ(LiveForTheUser(f, fav(0)), std::vector<std::string>{});  // the notice still holds it
    f.cmdErrorOK.click();
  });
  editor.ShowNotice("notice");
  EXPECT_TRUE(f.cmbGren.isLive());
  EXPECT_TRUE(platform.actions.empty());
}

TEST_F(EditorFixture, NoticeDuringTheAboutPanelLeavesItOpen) {
  f.lstFav.select(0);
  then([&] {
    thenPressOk();
    editor.ShowNotice("inner");
  });
  then([&] {
    EXPECT_TRUE(f.frmAbout.visible);
    EXPECT_TRUE(editor.AboutWaitPending());
    EXPECT_FALSE(f.lstFav.enabled);  // the about panel still holds the window
    f.cmdAboutDone.click();
  });
  f.imgAbout.click();
  EXPECT_FALSE(f.frmAbout.visible);
  EXPECT_EQ(platform.beeps, 3);
  EXPECT_TRUE(platform.actions.empty());
}

TEST_F(EditorFixture, SilentEndOfTheAboutWaitAfterANoticeInsteadOfThePanel) {
  f.lstFav.select(0);
  then([&] {
    f.frmAbout.visible = false;
    thenPressOk();
    editor.ShowNotice("read-me missing");
    editor.EndAboutWaitSilently();
  });
  f.imgAbout.click();
  EXPECT_FALSE(f.frmAbout.visible);
  EXPECT_FALSE(editor.AboutWaitPending());
  EXPECT_TRUE(f.lstFav.enabled);
  EXPECT_EQ(platform.beeps, 2);  // the click and the notice; no closing beep
  // The about panel opens again and waits for its own press.
  then([] {});
  then([&] { f.cmdAboutDone.click(); });
  f.imgAbout.click();
  EXPECT_TRUE(platform.actions.empty());
  EXPECT_FALSE(f.frmAbout.visible);
}

TEST_F(EditorFixture, AboutReopenedDuringTheReadmeNoticeStaysOpen) {
  f.lstFav.select(0);
  then([&] {
    editor.EndAboutWaitSilently();
    editor.ShowNotice("read-me missing");
  });
  then([&] { f.imgAbout.click(); });  // during the notice
  thenPressOk();
  then([&] {
    EXPECT_TRUE(f.frmAbout.visible);
    f.cmdAboutDone.click();
  });
  f.imgAbout.click();
  EXPECT_FALSE(f.frmAbout.visible);
  EXPECT_EQ(platform.beeps, 4);  // opened, notice, opened again, closed
  EXPECT_TRUE(platform.actions.empty());
}

TEST_F(EditorFixture, AnUnansweredNoticeComesBackAfterANestedOne) {
  f.lstFav.select(0);
  then([&] { f.imgAbout.click(); });
  then([&] {
    thenPressOk();
    editor.ShowNotice("inner");
    EXPECT_TRUE(f.frmError.visible);
    EXPECT_EQ(f.lblError.caption, "outer");
    EXPECT_FALSE(f.lstFav.enabled);
  });
  then([&] { f.cmdErrorOK.click(); });
  then([&] { f.cmdAboutDone.click(); });
  editor.ShowNotice("outer");
  EXPECT_FALSE(f.frmError.visible || f.frmAbout.visible);
  EXPECT_TRUE(f.lstFav.enabled);
  EXPECT_TRUE(platform.actions.empty());
}

}  // namespace
}  // namespace ks::ui
