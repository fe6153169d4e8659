// Undo and redo of the player's changes, the mark on favourites not yet in the game, and the
// question before unexported work is replaced.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "support/sample_game.h"
#include "support/temp_dir.h"

namespace ks::window {
namespace {

class UndoTest : public test::EditorFixture {
 protected:
  UndoTest() {
    platform_.folder = sample_.program.path();
    state_.GamePath = sample_.gamePath();
    f_.lstFav.clear();
    f_.cmdImport.click();
  }
  std::string prefs() const { return sample_.prefs; }
  bool marked(int i) const {
    const std::string& entry = f_.lstFav.items.at(static_cast<std::size_t>(i));
    return entry.size() >= 2 && entry.compare(entry.size() - 2, 2, " *") == 0;
  }
  void thenAnswer(Control& button) {
    then([&button] { button.click(); });
  }

  test::SampleGame sample_;
  test::TempDir dir_;
};

// Every kind of change is one step: undo gives back the table and the list as they were, shows the
// favourite it changed and opens nothing; redo does the step again.
TEST_F(UndoTest, EveryKindOfChangeIsOneStepBackAndForth) {
  const std::string original = test::ReadAll(prefs());
  // An exchange file that differs from the game's favourites in favourite 2's name.
  f_.lstFav.pick(1);
  f_.txtName.type("Traded");
  const std::string traded = dir_.file("TRADED.KJZ");
  platform_.pickAnswers = {traded};
  thenPressOk();
  f_.cmdExpFile.click();
  f_.onUndo();
  ASSERT_FALSE(state_.hasUnexported());
  // A preset: favourite 1 as it is.
  f_.lstFav.pick(0);
  thenPressOk();
  f_.cmdSavePre.click();

  const struct {
    const char* what;
    int shown;  // the favourite undo and redo show
    std::function<void()> change;
  } cases[] = {
      {"an armour picked", 4,
       [this] {
         f_.lstFav.pick(4);
         f_.picArmor.click();
         f_.picDrop(0).click();
       }},
      {"a weapon picked", 0,
       [this] {
         f_.lstFav.pick(0);
         f_.picWeapon(1).click();
         f_.picDrop(8).click();
       }},
      {"a pack picked", 19, [this] { f_.lstFav.pick(19), f_.cmbPack.pick(3); }},
      {"a grenade picked", 2, [this] { f_.lstFav.pick(2), f_.cmbGren.pick(4); }},
      {"a name typed", 5,
       [this] {
         f_.lstFav.pick(5);
         for (const char* s : {"U", "Un", "Undo me"}) f_.txtName.type(s);
       }},
      {"LOAD PRESET", 3,
       [this] {
         f_.lstFav.pick(3);
         f_.cmdLoadPre.click();
       }},
      {"IMPORT FILE", 1,
       [this, &traded] {
         platform_.pickAnswers = {traded};
         thenPressOk();
         f_.cmdImpFile.click();
       }},
      {"a dropped file", 1,
       [this, &traded] {
         thenPressOk();
         f_.onFilesDropped({traded});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FavTable before = state_.Favs;
    const auto changedBefore = state_.FavChanged;
    const auto entriesBefore = f_.lstFav.items;
    c.change();
    ASSERT_TRUE(platform_.actions.empty());
    const FavTable after = state_.Favs;
    const auto entriesAfter = f_.lstFav.items;
    ASSERT_NE(after, before);
    EXPECT_TRUE(marked(c.shown)) << "not yet in the game";

    f_.lstFav.pick(c.shown == 7 ? 8 : 7);  // undo shows the favourite wherever the player is
    const int waits = platform_.waits;
    f_.onUndo();
    EXPECT_EQ(state_.Favs, before);
    EXPECT_EQ(state_.FavChanged, changedBefore);
    EXPECT_EQ(f_.lstFav.items, entriesBefore);
    EXPECT_EQ(state_.CurrentFav, c.shown);
    EXPECT_EQ(f_.lstFav.value(), c.shown);
    EXPECT_FALSE(state_.hasUnexported());

    f_.onRedo();
    EXPECT_EQ(state_.Favs, after);
    EXPECT_EQ(f_.lstFav.items, entriesAfter);
    EXPECT_EQ(state_.CurrentFav, c.shown);
    EXPECT_EQ(platform_.waits, waits) << "undo and redo open no notice";
    f_.onUndo();
  }
  // Nothing was exported meanwhile: the game's file is as it was.
  EXPECT_EQ(test::ReadAll(prefs()), original);
}

TEST_F(UndoTest, ImportFromTheGameIsUndoneAndTheOldTableIsThenNotInTheGame) {
  // The game saved favourite 10 under another name since the import.
  std::string saved = test::ReadAll(prefs());
  const std::string line = "$pref::FavNames9 = \"";
  const std::size_t at = saved.find(line);
  ASSERT_NE(at, std::string::npos);
  saved.insert(at + line.size(), "Saved ");
  test::WriteAll(prefs(), saved);
  const FavTable before = state_.Favs;
  f_.cmdImport.click();
  ASSERT_NE(state_.Favs, before);
  EXPECT_FALSE(marked(9));
  f_.onUndo();
  EXPECT_EQ(state_.Favs, before);
  EXPECT_TRUE(marked(9)) << "the table now differs from the game's file";
  EXPECT_TRUE(state_.hasUnexported());
  f_.onRedo();
  EXPECT_FALSE(state_.hasUnexported());
}

// A misclick on the armour palette, taken back, and the export writes the favourite as it was read.
TEST_F(UndoTest, AnUndonePickIsExportedAsReadAndTheHistoryGoesOnAcrossTheExport) {
  const std::string original = test::ReadAll(prefs());
  f_.lstFav.pick(0);
  f_.picArmor.click();
  f_.picDrop(2).click();
  EXPECT_TRUE(marked(0));
  f_.onUndo();
  EXPECT_FALSE(marked(0));
  thenPressOk();
  f_.cmdExport.click();
  EXPECT_EQ(test::ReadAll(prefs()), original);

  f_.onRedo();
  EXPECT_TRUE(marked(0));
  thenPressOk();
  f_.cmdExport.click();
  EXPECT_NE(test::ReadAll(prefs()), original);
  EXPECT_FALSE(marked(0)) << "in the game now";
  f_.onUndo();  // the export is not undone, the pick is
  EXPECT_TRUE(marked(0)) << "the game's file holds the pick";
}

TEST_F(UndoTest, UndoWaitsWhileAPaletteOrAPanelIsOpen) {
  f_.lstFav.pick(2);
  f_.txtName.type("Kept");
  const FavTable edited = state_.Favs;
  f_.picArmor.click();  // the armour palette is open
  f_.onUndo();
  EXPECT_EQ(state_.Favs, edited);
  f_.picDrop(0).click();
  then([this] {
    f_.onUndo();  // inside the notice's wait
    f_.cmdNoticeOK.click();
  });
  f_.cmdExport.click();
  EXPECT_EQ(state_.Favs[2].Name, "Kept");
}

// IMPORT T2, IMPORT FILE and a dropped file over unexported work ask first: export first, go on,
// or back to the window.
TEST_F(UndoTest, ReplacingUnexportedWorkAsksAndBackChangesNothing) {
  // Nothing unexported: no question.
  f_.cmdImport.click();
  EXPECT_EQ(platform_.waits, 0);

  const std::string exchange = dir_.file("OTHER.KJZ");
  platform_.pickAnswers = {exchange};
  thenPressOk();
  f_.cmdExpFile.click();

  const struct {
    const char* what;
    std::function<void()> replace;
  } actions[] = {
      {"IMPORT T2", [this] { f_.cmdImport.click(); }},
      {"IMPORT FILE",
       [this, &exchange] {
         platform_.pickAnswers = {exchange};
         f_.cmdImpFile.click();
       }},
      {"a dropped file", [this, &exchange] { f_.onFilesDropped({exchange}); }},
  };
  for (const auto& a : actions) {
    SCOPED_TRACE(a.what);
    f_.lstFav.pick(5);
    const std::string name = std::string("Unexported before ") + a.what;
    f_.txtName.type(name);
    const FavTable edited = state_.Favs;
    const std::string file = test::ReadAll(prefs());

    thenAnswer(f_.cmdAskBack);
    a.replace();
    EXPECT_EQ(state_.Favs, edited);
    EXPECT_EQ(test::ReadAll(prefs()), file);
    EXPECT_FALSE(f_.frmAsk.visible);
    EXPECT_TRUE(f_.lstFav.isLive());

    thenAnswer(f_.cmdAskNo);  // go on: the work is replaced, and one undo brings it back
    if (std::string(a.what) != "IMPORT T2") thenPressOk();
    a.replace();
    EXPECT_NE(state_.Favs[5].Name, name);
    EXPECT_EQ(test::ReadAll(prefs()), file);
    f_.onUndo();
    EXPECT_EQ(state_.Favs, edited);

    thenAnswer(f_.cmdAskYes);  // export first, then replace
    thenPressOk();
    if (std::string(a.what) != "IMPORT T2") thenPressOk();
    a.replace();
    EXPECT_NE(test::ReadAll(prefs()).find(name), std::string::npos);
    EXPECT_TRUE(platform_.actions.empty());
  }
}

TEST_F(UndoTest, TheCloseQuestionHasAWayBackToTheWindow) {
  f_.lstFav.pick(1);
  f_.txtName.type("Not yet exported");
  thenAnswer(f_.cmdAskBack);
  f_.onCloseRequest();
  EXPECT_TRUE(std::find(platform_.log.begin(), platform_.log.end(), "quit") == platform_.log.end());
  EXPECT_TRUE(f_.lstFav.isLive());
  // Escape presses the same button.
  EXPECT_EQ(f_.liveCancelButton(), nullptr) << "no question open";
}

}  // namespace
}  // namespace ks::window
