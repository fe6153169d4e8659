#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "editor_fixture.h"
#include "window/text_fit.h"

namespace ks::window {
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
  ASSERT_FALSE(f_.shown);
  bool checked = false;
  then([&] {
    EXPECT_TRUE(f_.shown);
    EXPECT_FALSE(f_.lstFav.enabled);
    EXPECT_FALSE(f_.timAbout.enabled);
    EXPECT_TRUE(f_.frmNotice.visible && f_.frmNotice2.visible);
    EXPECT_TRUE(InFrontOfAll(f_, f_.frmNotice));
    EXPECT_GT(f_.frmNotice2.z, f_.frmAbout.z);
    EXPECT_TRUE(f_.cmdNoticeOK.isLive());
    EXPECT_EQ(f_.lblNotice.caption, "first start");
    EXPECT_EQ(platform_.beeps, 1);
    checked = true;
    f_.cmdNoticeOK.click();
  });
  editor_.ShowNotice("first start");
  EXPECT_TRUE(checked);
  EXPECT_FALSE(f_.frmNotice.visible || f_.frmNotice2.visible);
  EXPECT_TRUE(f_.cmdImport.isLive());
  EXPECT_TRUE(f_.lstFav.enabled);
  EXPECT_EQ(platform_.waits, 1);  // one blocking wait, no polling of the event pump
  EXPECT_EQ(platform_.count("pump"), 0);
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
      shown = {f_.frmNotice.top, f_.frmNotice.height, f_.lblNotice.height, f_.cmdNoticeOK.top,
               f_.lblNotice.caption};
      f_.cmdNoticeOK.click();
    });
    editor_.ShowNotice(c.text);
    const double lineHeight = EstimateTextSize("Ag", f_.lblNotice.font).height;
    const int lines = CountWrappedLines(shown.caption, f_.lblNotice.width - 120, [&](const std::string& s) {
      return EstimateTextSize(s, f_.lblNotice.font);
    });
    EXPECT_GE(shown.labelHeight, lines * lineHeight) << "every line shows";
    EXPECT_LE(lines, 4);
    EXPECT_EQ(shown.frameHeight > design.frmNotice.height, c.grows);
    // The OK button moves down with the label and stays inside the frame.
    EXPECT_EQ(shown.okTop - shown.labelHeight, design.cmdNoticeOK.top - design.lblNotice.height);
    EXPECT_LE(shown.okTop + f_.cmdNoticeOK.height, shown.frameHeight);
    EXPECT_EQ(shown.frameTop + shown.frameHeight / 2, design.frmNotice.top + design.frmNotice.height / 2)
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
  f_.cmdNoticeOK.click();  // a press while no notice is open must not end the next one
  int okPresses = 0;
  for (int i = 0; i < 2; ++i) {
    then([] {});  // an unrelated event first: the notice keeps waiting
    then([&] {
      ++okPresses;
      f_.cmdNoticeOK.click();
    });
  }
  editor_.ShowNotice("one");
  EXPECT_EQ(okPresses, 1);
  editor_.ShowNotice("two");
  EXPECT_EQ(okPresses, 2);
  EXPECT_EQ(f_.lblNotice.caption, "two");
  EXPECT_EQ(platform_.beeps, 2);
  EXPECT_TRUE(platform_.actions.empty());
}

TEST_F(EditorFixture, NoticeHeadingFollowsTheLanguage) {
  for (auto [lang, heading] : {std::pair{LangGerman, "[ HINWEIS ]"}, std::pair{LangEnglish, "[ NOTICE ]"}}) {
    state_.Lang = lang;
    editor_.ApplyLanguage();
    thenPressOk();
    editor_.ShowNotice("text");
    EXPECT_EQ(f_.lblNotice2.caption, heading);
    EXPECT_EQ(f_.cmdNoticeOK.caption, "OK ?");
  }
}

TEST_F(EditorFixture, AfterANoticeEveryWeaponPictureIsEnabledAndTheBlinkRuns) {
  fav(0).Armor = ArmorScout;
  f_.lstFav.pick(0);
  ASSERT_FALSE(f_.picWeapon(4).enabled);
  editor_.LockControls();  // an operation that had locked the window before its notice
  thenPressOk();
  editor_.ShowNotice("done");
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(f_.picWeapon(i).enabled) << i;
  EXPECT_TRUE(f_.timAbout.enabled);
  EXPECT_TRUE(f_.cmdExport.enabled);
}

TEST_F(EditorFixture, AboutIconDoesNothingBeforeAFavouriteIsSelected) {
  f_.imgAbout.click();
  EXPECT_EQ(platform_.beeps, 0);
  EXPECT_FALSE(f_.frmAbout.visible);
  EXPECT_EQ(platform_.waits, 0);
}

TEST_F(EditorFixture, SecondAboutClickBeepsAndOneDonePressClosesIt) {
  f_.lstFav.pick(0);
  then([&] {
    EXPECT_TRUE(f_.frmAbout.visible);
    EXPECT_FALSE(f_.lstFav.enabled);
    f_.imgAbout.click();
  });
  then([&] {
    EXPECT_TRUE(f_.frmAbout.visible);
    EXPECT_EQ(platform_.beeps, 2);
    f_.cmdAboutDone.click();
  });
  f_.imgAbout.click();
  EXPECT_FALSE(f_.frmAbout.visible);
  EXPECT_EQ(platform_.beeps, 3);
  EXPECT_TRUE(f_.lstFav.enabled);
  EXPECT_FALSE(editor_.aboutWaitPending());
  EXPECT_TRUE(platform_.actions.empty());
  // The next notice waits for its own OK again.
  then([] {});
  thenPressOk();
  editor_.ShowNotice("next");
  EXPECT_TRUE(platform_.actions.empty());
}

TEST_F(EditorFixture, BlinkAlternatesAndFreezesWhileLocked) {
  f_.lstFav.pick(0);
  f_.timAbout.tick();
  EXPECT_EQ(f_.imgAbout.picture, Pic::AboutOn);
  f_.timAbout.tick();
  EXPECT_EQ(f_.imgAbout.picture, Pic::AboutOff);
  f_.timAbout.tick();
  editor_.LockControls();
  f_.timAbout.tick();
  EXPECT_EQ(f_.imgAbout.picture, Pic::AboutOn);
  EXPECT_EQ(editor_.BlinkState, 1);
  editor_.UnlockControls();
  f_.timAbout.tick();
  EXPECT_EQ(f_.imgAbout.picture, Pic::AboutOff);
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
  f_.lstFav.pick(0);
  bool noticeReturned = false;
  then([&] { f_.imgAbout.click(); });
  then([&] {
    f_.cmdNoticeOK.click();
    EXPECT_FALSE(f_.frmNotice.visible);
  });
  then([&] {
    EXPECT_TRUE(f_.frmAbout.visible);  // the OK did not close the about panel
    EXPECT_FALSE(noticeReturned);
    EXPECT_EQ(LiveForTheUser(f_, fav(0)), std::vector<std::string>{});
    EXPECT_FALSE(f_.timAbout.enabled);
    f_.cmdAboutDone.click();
  });
  editor_.ShowNotice("notice");
  noticeReturned = true;
  EXPECT_FALSE(f_.frmAbout.visible);
  // Back to editing: the pick goes through now.
  f_.cmbGren.pick(3);
  EXPECT_EQ(fav(0).Gren, 3);
  EXPECT_TRUE(f_.lstFav.isLive() && f_.cmdExport.isLive() && f_.cmdLaunchLAN.isLive());
  EXPECT_EQ(platform_.beeps, 3);  // notice, about opened, about closed
  EXPECT_TRUE(platform_.actions.empty());
}

TEST_F(EditorFixture, AboutClosedFirstLeavesTheNoticeWaitingAndLocked) {
  f_.lstFav.pick(0);
  then([&] { f_.imgAbout.click(); });
  then([&] { f_.cmdAboutDone.click(); });
  then([&] {
    EXPECT_FALSE(f_.frmAbout.visible);
    EXPECT_TRUE(f_.frmNotice.visible);
    EXPECT_EQ(LiveForTheUser(f_, fav(0)), std::vector<std::string>{});  // the notice still holds it
    f_.cmdNoticeOK.click();
  });
  editor_.ShowNotice("notice");
  EXPECT_TRUE(f_.cmbGren.isLive());
  EXPECT_TRUE(platform_.actions.empty());
}

TEST_F(EditorFixture, NoticeDuringTheAboutPanelLeavesItOpen) {
  f_.lstFav.pick(0);
  then([&] {
    thenPressOk();
    editor_.ShowNotice("inner");
  });
  then([&] {
    EXPECT_TRUE(f_.frmAbout.visible);
    EXPECT_TRUE(editor_.aboutWaitPending());
    EXPECT_FALSE(f_.lstFav.enabled);  // the about panel still holds the window
    f_.cmdAboutDone.click();
  });
  f_.imgAbout.click();
  EXPECT_FALSE(f_.frmAbout.visible);
  EXPECT_EQ(platform_.beeps, 3);
  EXPECT_TRUE(platform_.actions.empty());
}

TEST_F(EditorFixture, SilentEndOfTheAboutWaitAfterANoticeInsteadOfThePanel) {
  f_.lstFav.pick(0);
  then([&] {
    f_.frmAbout.visible = false;
    thenPressOk();
    editor_.ShowNotice("read-me missing");
    editor_.endAboutWaitSilently();
  });
  f_.imgAbout.click();
  EXPECT_FALSE(f_.frmAbout.visible);
  EXPECT_FALSE(editor_.aboutWaitPending());
  EXPECT_TRUE(f_.lstFav.enabled);
  EXPECT_EQ(platform_.beeps, 2);  // the click and the notice; no closing beep
  // The about panel opens again and waits for its own press.
  then([] {});
  then([&] { f_.cmdAboutDone.click(); });
  f_.imgAbout.click();
  EXPECT_TRUE(platform_.actions.empty());
  EXPECT_FALSE(f_.frmAbout.visible);
}

TEST_F(EditorFixture, AboutReopenedDuringTheReadmeNoticeStaysOpen) {
  f_.lstFav.pick(0);
  then([&] {
    editor_.endAboutWaitSilently();
    editor_.ShowNotice("read-me missing");
  });
  then([&] { f_.imgAbout.click(); });  // during the notice
  thenPressOk();
  then([&] {
    EXPECT_TRUE(f_.frmAbout.visible);
    f_.cmdAboutDone.click();
  });
  f_.imgAbout.click();
  EXPECT_FALSE(f_.frmAbout.visible);
  EXPECT_EQ(platform_.beeps, 4);  // opened, notice, opened again, closed
  EXPECT_TRUE(platform_.actions.empty());
}

TEST_F(EditorFixture, AnUnansweredNoticeComesBackAfterANestedOne) {
  f_.lstFav.pick(0);
  then([&] { f_.imgAbout.click(); });
  then([&] {
    thenPressOk();
    editor_.ShowNotice("inner");
    EXPECT_TRUE(f_.frmNotice.visible);
    EXPECT_EQ(f_.lblNotice.caption, "outer");
    EXPECT_FALSE(f_.lstFav.enabled);
  });
  then([&] { f_.cmdNoticeOK.click(); });
  then([&] { f_.cmdAboutDone.click(); });
  editor_.ShowNotice("outer");
  EXPECT_FALSE(f_.frmNotice.visible || f_.frmAbout.visible);
  EXPECT_TRUE(f_.lstFav.enabled);
  EXPECT_TRUE(platform_.actions.empty());
}

}  // namespace
}  // namespace ks::window
