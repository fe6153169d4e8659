#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "editor_fixture.h"
#include "misc/paths.h"
#include "support/print_fav.h"
#include "support/sample_game.h"
#include "support/temp_dir.h"

namespace ks::window {
namespace {

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", start);
    lines.push_back(bytes.substr(start, end - start));
    start = end == std::string::npos ? bytes.size() : end + 2;
  }
  return lines;
}

class CommandsTest : public test::EditorFixture {
 protected:
  CommandsTest() {
    platform_.folder = sample_.program.path();
    state_.GamePath = sample_.gamePath();
    f_.lstFav.clear();  // as at start-up: the import fills the list
  }
  std::string prefs() const { return sample_.prefs; }

  test::SampleGame sample_;
  test::TempDir dir_;  // exchange files and other nodes the commands are given
};

TEST_F(CommandsTest, ImportShowsFavouriteZeroAndUnlocks) {
  fav(0).Name = "edited, to be thrown away";
  f_.cmdImport.click();
  EXPECT_EQ(platform_.log.front(), "pump");  // pending events handled while locked, before the read
  ASSERT_EQ(f_.lstFav.items.size(), 20u);
  EXPECT_EQ(f_.lstFav.value(), 0);
  EXPECT_EQ(state_.CurrentFav, 0);
  EXPECT_TRUE(editor_.FavSelected);
  // The name as the game shows it: "\c2Scout Sniper" without its colour code.
  EXPECT_EQ(f_.txtName.text(), "Scout Sniper");
  EXPECT_EQ(f_.lstFav.items[0], "01 : Scout Sniper");
  EXPECT_NE(fav(0).Name, "edited, to be thrown away");
  EXPECT_TRUE(f_.cmdSavePre.enabled && f_.picArmor.enabled && f_.cmbPack.enabled);
  EXPECT_EQ(platform_.beeps, 0);
}

TEST_F(CommandsTest, FailedImportLeavesNothingSelectedAndTheCommandsUsable) {
  test::WriteAll(prefs(), "// not the game's preferences\r\n");
  thenPressOk();
  f_.cmdImport.click();
  EXPECT_EQ(f_.lblNotice.caption.substr(0, english(Msg::ImportFailed).size()), english(Msg::ImportFailed));
  EXPECT_TRUE(f_.lstFav.items.empty());
  EXPECT_EQ(f_.lstFav.value(), -1);
  EXPECT_FALSE(editor_.FavSelected);
  EXPECT_TRUE(f_.cmdImport.enabled && f_.cmdExport.enabled && f_.lstFav.enabled);
}

TEST_F(CommandsTest, ExportAfterImportReportsSuccess) {
  f_.cmdImport.click();
  const std::string before = test::ReadAll(prefs());
  thenPressOk();
  f_.cmdExport.click();
  EXPECT_EQ(f_.lblNotice.caption, english(Msg::ExportSucceeded));
  EXPECT_EQ(test::ReadAll(prefs()), before);  // nothing was edited: the same favourite lines
  EXPECT_TRUE(f_.lstFav.enabled);
}

TEST_F(CommandsTest, ExportWhileTheGameRunsWritesNothingUntilTheGameHasQuit) {
  f_.cmdImport.click();
  f_.txtName.type("Renamed while playing");
  const std::string before = test::ReadAll(prefs());
  const std::string tmp = sample_.game + "/gamedata/base/prefs/ClientPrefs.TMP";
  const std::string backup = platform_.folder + "/ClientPrefs_BACKUP.cs";

  platform_.gameRunning = true;
  thenPressOk();
  f_.cmdExport.click();
  EXPECT_EQ(platform_.waits, 1);  // one notice
  EXPECT_EQ(f_.lblNotice.caption, english(Msg::GameRunning));
  EXPECT_EQ(test::ReadAll(prefs()), before);
  EXPECT_FALSE(std::filesystem::exists(tmp));
  EXPECT_FALSE(std::filesystem::exists(backup));
  EXPECT_EQ(std::filesystem::directory_iterator(platform_.folder), std::filesystem::directory_iterator());
  // After OK the window is as it was: unlocked, on the same favourite, the edit kept.
  EXPECT_FALSE(f_.frmNotice.visible);
  EXPECT_TRUE(f_.cmdExport.enabled && f_.lstFav.enabled && f_.txtName.enabled);
  EXPECT_EQ(f_.lstFav.value(), 0);
  EXPECT_EQ(fav(0).Name, "\\c2Renamed while playing") << "the colour code stays where it was";

  // Once the game has quit, the same export goes through.
  platform_.gameRunning = false;
  thenPressOk();
  f_.cmdExport.click();
  EXPECT_EQ(f_.lblNotice.caption, english(Msg::ExportSucceeded));
  EXPECT_NE(test::ReadAll(prefs()).find("$pref::FavNames0 = \"\\c2Renamed while playing\";"),
            std::string::npos);
  EXPECT_EQ(test::ReadAll(backup), before);
  EXPECT_TRUE(std::filesystem::exists(tmp));
}

// What the player did to a favourite decides whether the export composes it: each edit through the
// window marks its favourite, showing and choosing do not.
TEST_F(CommandsTest, OnlyTheFavouritesThePlayerChangedAreComposed) {
  f_.cmdImport.click();
  const std::string original = test::ReadAll(prefs());
  // The mod's favourite (07) is marked in the list and in the favourite view.
  EXPECT_EQ(f_.lstFav.items[6], "07 : Purebuilder (?)");
  f_.lstFav.pick(6);
  EXPECT_TRUE(f_.lblUnknown.visible);
  f_.lstFav.pick(19);
  EXPECT_FALSE(f_.lblUnknown.visible) << "a favourite the game saved shows whole";
  f_.lstFav.pick(0);
  f_.cmbGren.pick(fav(0).Gren);  // the same grenade again
  EXPECT_FALSE(state_.hasUnexported());

  const struct {
    const char* what;
    int index;
    std::function<void()> edit;
  } edits[] = {
      {"a grenade picked", 6, [this] { f_.cmbGren.pick(2); }},
      {"a pack picked", 19, [this] { f_.cmbPack.pick(3); }},
      {"a name typed", 2, [this] { f_.txtName.type("Sneaky"); }},
      {"an armour picked", 4,
       [this] {
         f_.picArmor.click();
         f_.picDrop(2).click();
       }},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.what);
    f_.lstFav.pick(e.index);
    e.edit();
    EXPECT_TRUE(state_.FavChanged[static_cast<std::size_t>(e.index)]);
  }
  EXPECT_TRUE(state_.hasUnexported());
  // The mod's favourite keeps its armour and items: its mark stays, the grenade changes.
  EXPECT_EQ(f_.lstFav.items[6], "07 : Purebuilder (?) *");
  f_.lstFav.pick(6);
  EXPECT_TRUE(f_.lblUnknown.visible);
  EXPECT_EQ(f_.lblUnknown.caption, "(?) Not shown: Purebuild, Construction Tool, M/I/S Tool, Medium Floor");

  thenPressOk();
  f_.cmdExport.click();
  EXPECT_EQ(f_.lblNotice.caption, english(Msg::ExportSucceeded));
  EXPECT_FALSE(state_.hasUnexported());
  const std::vector<std::string> before = Lines(original), after = Lines(test::ReadAll(prefs()));
  ASSERT_EQ(before.size(), after.size());
  std::vector<std::string> differing;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] != after[i]) differing.push_back(after[i]);
  }
  EXPECT_EQ(
      differing,
      (std::vector<std::string>{
          R"($pref::FavNames2 = "Sneaky";)",
          R"($pref::Favorite19 = "armor\tScout\tweapon\tChaingun\tweapon\tEMPTY\tweapon\tEMPTY\tPack\tRepair Pack\tGrenade\tEMPTY\tmine\tEMPTY";)",
          R"($pref::Favorite4 = "armor\tJuggernaut\tweapon\tEMPTY\tweapon\tEMPTY\tweapon\tEMPTY\tweapon\tEMPTY\tweapon\tEMPTY\tPack\tEMPTY\tGrenade\tGrenade\tMine\tMine";)",
          R"($pref::Favorite6 = "armor\tPurebuild\tweapon\tConstruction Tool\tweapon\tM/I/S Tool\tpack\tMedium Floor\tgrenade\tConcussion Grenade\tmine\tMine";)",
      }));
}

// A name with the game's escapes goes through every store the window has and comes back as the
// player typed it: the game's file, the preset and an exchange file.
TEST_F(CommandsTest, TypedNamesComeBackAsTyped) {
  f_.cmdImport.click();
  const std::string typed = R"(Say "hi" \o/)";
  f_.lstFav.pick(3);
  f_.txtName.type(typed);
  EXPECT_EQ(fav(3).Name, R"(Say \"hi\" \\o/)");
  EXPECT_EQ(f_.lstFav.items[3], "04 : " + typed + " *") << "not yet in the game";

  thenPressOk();
  f_.cmdExport.click();
  f_.cmdImport.click();
  f_.lstFav.pick(3);
  EXPECT_EQ(f_.txtName.text(), typed) << "EXPORT T2, IMPORT T2";

  thenPressOk();
  f_.cmdSavePre.click();
  f_.lstFav.pick(5);
  f_.cmdLoadPre.click();
  EXPECT_EQ(f_.txtName.text(), typed) << "SAVE PRESET, LOAD PRESET";

  // A colour code the player does not see travels too, and a name longer than 18 bytes as stored.
  f_.lstFav.pick(0);
  f_.txtName.type("Seventeen chars \"");
  const std::string stored = fav(0).Name;
  EXPECT_EQ(stored, R"(\c2Seventeen chars \")");
  platform_.pickAnswers = {dir_.file("names.kjz"), dir_.file("NAMES.KJZ")};
  thenPressOk();
  f_.cmdExpFile.click();
  fav(0).Name = "overwritten";
  then([this] { f_.cmdAskNo.click(); });  // the question before unexported work is replaced
  thenPressOk();
  f_.cmdImpFile.click();
  EXPECT_EQ(fav(0).Name, stored) << "EXPORT FILE, IMPORT FILE";
  f_.lstFav.pick(5);
  EXPECT_EQ(f_.txtName.text(), typed);
}

// A file dropped on the window is imported as IMPORT FILE imports it, under the name it has.
TEST_F(CommandsTest, DroppedExchangeFileIsImportedAsDropped) {
  f_.cmdImport.click();
  const std::string exchange = test::ReadAll(KITSMITH_TEST_DATA "/store/all_kinds.KJZ");
  const struct {
    const char* name;
    std::string bytes;
    bool complete;
  } cases[] = {
      {"traded.kjz", exchange, true},  // upper-cased it would name no file here
      {"Mixed.KjZ", exchange, true},
      {"short.KJZ", exchange.substr(0, exchange.rfind("\r\n", exchange.size() - 3) + 2), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state_.Favs = FavTable{};
    f_.lstFav.pick(4);
    const std::string path = dir_.file(c.name);
    test::WriteAll(path, c.bytes);
    then([this] { f_.cmdAskNo.click(); });  // the emptied table is not yet in the game
    thenPressOk();
    f_.onFilesDropped({path});
    EXPECT_TRUE(platform_.pickRequests.empty());  // no dialog
    EXPECT_EQ(platform_.waits, 2);
    platform_.waits = 0;
    if (c.complete) {
      EXPECT_EQ(f_.lblNotice.caption, english(Msg::FileImported) + "\r\n" + path);
      EXPECT_EQ(fav(0).Name, "Scout#1");
      EXPECT_EQ(f_.lstFav.items[0], "01 : Scout#1 *");
      EXPECT_EQ(f_.lstFav.value(), 4);
      EXPECT_EQ(f_.txtName.text(), "J\xE4ger");
    } else {
      EXPECT_EQ(f_.lblNotice.caption.rfind(english(Msg::FileFailed) + "\r\n" + path, 0), 0u)
          << f_.lblNotice.caption;
    }
    EXPECT_TRUE(f_.cmdImpFile.enabled);
  }
}

TEST_F(CommandsTest, DropsThatAreNotOneExchangeFileOrComeWhileBusyAreIgnored) {
  f_.cmdImport.click();
  const std::string exchange = test::ReadAll(KITSMITH_TEST_DATA "/store/all_kinds.KJZ");
  const std::string good = dir_.file("good.KJZ");
  test::WriteAll(good, exchange);
  test::WriteAll(dir_.file("good.txt"), exchange);
  test::WriteAll(dir_.file("good.KJZ.bak"), exchange);
  std::filesystem::create_directories(dir_.file("folder.KJZ"));
#ifndef _WIN32
  ASSERT_EQ(mkfifo(dir_.file("pipe.KJZ").c_str(), 0600), 0);  // reading it would wait for a writer
#endif
  const struct {
    const char* what;
    std::vector<std::string> paths;
    std::function<void()> before;
  } cases[] = {
      {"no file", {}, {}},
      {"two files", {good, good}, {}},
      {"another extension", {dir_.file("good.txt")}, {}},
      {"an extension behind it", {dir_.file("good.KJZ.bak")}, {}},
      {"a folder", {dir_.file("folder.KJZ")}, {}},
      {"a missing file", {dir_.file("missing.KJZ")}, {}},
      {"no local file", {""}, {}},
#ifndef _WIN32
      {"a pipe", {dir_.file("pipe.KJZ")}, {}},
#endif
      {"the window locked", {good}, [this] { editor_.LockControls(); }},
      {"the armour palette open", {good}, [this] { f_.picArmor.click(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.before) c.before();
    const FavTable favs = state_.Favs;
    const auto log = platform_.log;
    f_.onFilesDropped(c.paths);
    EXPECT_EQ(state_.Favs, favs);
    EXPECT_EQ(platform_.log, log);  // no beep, no notice, no dialog
    EXPECT_EQ(platform_.waits, 0);
    EXPECT_FALSE(f_.frmNotice.visible);
    editor_.UnlockControls();
    f_.shpDrop.visible = false;
  }
}

TEST_F(CommandsTest, DropBeforeAFavouriteIsChosenIsIgnored) {
  const std::string good = dir_.file("good.KJZ");
  test::WriteAll(good, test::ReadAll(KITSMITH_TEST_DATA "/store/all_kinds.KJZ"));
  editor_.UnlockControls();  // as after a failed import: unlocked, nothing chosen
  const FavTable favs = state_.Favs;
  f_.onFilesDropped({good});
  EXPECT_EQ(state_.Favs, favs);
  EXPECT_EQ(platform_.waits, 0);
  EXPECT_TRUE(f_.lstFav.items.empty());
}

// The preset and exchange-file buttons reach their operations.
TEST_F(CommandsTest, PresetAndFileButtonsRunTheirOperations) {
  f_.lstFav.add("01 : ");
  f_.lstFav.pick(0);
  thenPressOk();
  f_.cmdSavePre.click();
  EXPECT_EQ(f_.lblNotice.caption, english(Msg::PresetSaved));

  for (Control* button : {&f_.cmdImpFile, &f_.cmdExpFile}) {
    platform_.pickAnswers.push_back("");  // cancelled: nothing happens
    button->click();
  }
  EXPECT_EQ(platform_.pickRequests.size(), 2u);
  EXPECT_TRUE(platform_.actions.empty());
}

}  // namespace
}  // namespace ks::window
