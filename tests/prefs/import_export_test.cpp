#include "prefs/import_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "misc/paths.h"
#include "misc/text_file.h"
#include "model/fav_list.h"
#include "model/messages.h"
#include "model/names.h"
#include "prefs/pref_lines.h"
#include "store/exchange.h"
#include "support/fake_platform.h"
#include "support/immutable.h"
#include "support/sample_game.h"
#include "support/shown_notices.h"
#include "support/temp_dir.h"

namespace ks {
namespace {
namespace fs = std::filesystem;

std::string Say(Msg id) { return std::string(Text(id, LangEnglish)); }

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  LineReader r(bytes);
  std::string line;
  while (r.readLine(line)) lines.push_back(line);
  return lines;
}

std::string Crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

// A game folder and a program folder side by side, with the state pointing at them.
class PrefsFixture : public ::testing::Test {
 protected:
  PrefsFixture() : platform_(folders_.program.path()) {
    state_.GamePath = folders_.gamePath();
    prefs_ = folders_.prefs;
    tmp_ = folders_.game + "/gamedata/base/prefs/ClientPrefs.TMP";
    backup_ = JoinFile(platform_.folder, "ClientPrefs_BACKUP.cs");
  }

  void useSample() {
    folders_.copySample();
    original_ = test::ReadAll(prefs_);
  }
  void useFile(const std::string& bytes) {
    test::WriteAll(prefs_, bytes);
    original_ = bytes;
  }
  void runImport() { imported_ = shown_.take(ImportFavs(state_)); }
  // The favourite list's entry of favourite i, as the window fills it after the import.
  std::string entry(int i) const { return FavListEntry(state_, i); }
  void runExport() { shown_.take(ExportFavs(state_, platform_)); }

  test::SampleGame folders_{test::SampleGame::Contents::Empty};
  test::FakePlatform platform_;
  test::ShownNotices shown_;
  ImportOutcome imported_;
  AppState state_;
  std::string prefs_, tmp_, backup_, original_;
};

TEST_F(PrefsFixture, ImportReadsTheSample) {
  useSample();
  runImport();
  ASSERT_TRUE(shown_.notices.empty()) << shown_.notices[0];
  EXPECT_TRUE(state_.ImportSucceeded);
  ASSERT_TRUE(imported_.ok);
  // Names as the game shows them: escapes resolved, colour codes not shown.
  EXPECT_EQ(entry(0), "01 : Scout Sniper");
  EXPECT_EQ(entry(13), "14 : HO \"Base Wreck\"");
  EXPECT_EQ(entry(19), "20 : Light \\ Chaser");
  // The mod's favourite is marked: the window cannot show its armour and items.
  EXPECT_EQ(entry(6), "07 : Purebuilder (?)");

  struct Want {
    int index;
    ArmorKind armor;
    std::array<WeaponCode, 5> weapons;
    PackCode pack;
    GrenCode gren;
  };
  const Want wants[] = {
      {0, 1, {10, 3, 2, 0, 0}, 2, 4},  // laser rifle with the energy pack
      {9, 2, {4, 6, 3, 2, 0}, 6, 3},
      {18, 3, {0, 2, 9, 7, 6}, 3, 4},
      {19, 1, {2, 0, 0, 0, 0}, 0, 0},
  };
  for (const Want& w : wants) {
    const FavRecord& f = state_.Favs[static_cast<std::size_t>(w.index)];
    EXPECT_EQ(f.Armor, w.armor) << w.index;
    EXPECT_EQ(f.Weapon, w.weapons) << w.index;
    EXPECT_EQ(f.Pack, w.pack) << w.index;
    EXPECT_EQ(f.Gren, w.gren) << w.index;
  }

  // The sample is the demo default: it shows every armour and every item at least once.
  std::vector<bool> armor(4), weapon(11), pack(18), gren(6);
  for (const FavRecord& f : state_.Favs) {
    armor[static_cast<std::size_t>(f.Armor)] = true;
    for (int k = 0; k < WeaponSlotCount(f.Armor); ++k) weapon[static_cast<std::size_t>(f.Weapon[k])] = true;
    pack[static_cast<std::size_t>(f.Pack)] = true;
    gren[static_cast<std::size_t>(f.Gren)] = true;
    EXPECT_FALSE(f.Name.empty());
  }
  for (auto* seen : {&weapon, &pack, &gren}) {
    for (std::size_t code = 1; code < seen->size(); ++code) EXPECT_TRUE((*seen)[code]) << code;
  }
  EXPECT_TRUE(armor[1] && armor[2] && armor[3]);
}

TEST_F(PrefsFixture, RoundTripOfTheSampleChangesNoByte) {
  useSample();
  runImport();
  runExport();
  EXPECT_EQ(shown_.notices, std::vector<std::string>{Say(Msg::ExportSucceeded)});
  EXPECT_TRUE(platform_.log.empty()) << "the window beeps";
  EXPECT_EQ(test::ReadAll(prefs_), original_);
  EXPECT_EQ(test::ReadAll(backup_), original_);
  EXPECT_EQ(test::ReadAll(tmp_), original_);

  // A second export backs up what the first one wrote.
  state_.Favs[12].Name = "Renamed";
  state_.Favs[12].Armor = 0;
  state_.markChanged(12);
  runExport();
  const std::string second = test::ReadAll(prefs_);
  EXPECT_EQ(test::ReadAll(backup_), original_);
  state_.Favs[12].Name = "Again";
  state_.markChanged(12);  // each export leaves nothing changed: the game's file holds it
  runExport();
  EXPECT_EQ(test::ReadAll(backup_), second);
  EXPECT_EQ(test::ReadAll(tmp_), second);
  const std::vector<std::string> before = Lines(original_), after = Lines(test::ReadAll(prefs_));
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i].rfind("$pref::FavNames12 ", 0) == 0) {
      EXPECT_EQ(after[i], R"($pref::FavNames12 = "Again";)");
    } else {
      // No armour: a loadout line without the armour word would buy nothing, so the read one stays.
      EXPECT_EQ(after[i], before[i]);
    }
  }
}

TEST_F(PrefsFixture, ExportRewritesTheChangedFavouritesLinesAndKeepsTheRest) {
  // Favourite lines outside the block are replaced too; a last line without a line end keeps none.
  useFile(Crlf({"$pref::A = \"1\";", "$pref::FavNames3 = \"outside\";", "$pref::FavCurrentSelect = \"0\";",
                "$pref::FavNames3 = \"Three\";",
                "$pref::Favorite3 = \"armor\\tScout\\tweapon\\tBlaster\\tweapon\\"
                "tEMPTY\\tweapon\\tEMPTY\\tPack\\tEMPTY\\tGrenade\\tGrenade\\tMine\\tMine\";",
                "$pref::FavNames4 = \"Four\";", "$pref::Favorite4 = \"armor\\tLight Armor\";",
                "$pref::FavoriteDefault0 = \"0\";"}) +
          "$pref::Z = \"2\";");
  runImport();
  ASSERT_TRUE(state_.ImportSucceeded);
  EXPECT_EQ(state_.Favs[3].Name, "Three");
  state_.Favs[3].Name = "New";
  state_.Favs[3].Weapon[1] = 2;
  state_.markChanged(3);
  state_.Favs[4].Name = "not marked changed";
  runExport();
  std::vector<std::string> expected = {
      "$pref::A = \"1\";",
      "$pref::FavNames3 = \"New\";",
      "$pref::FavCurrentSelect = \"0\";",
      "$pref::FavNames3 = \"New\";",
      "$pref::Favorite3 = \"armor\\tScout\\tweapon\\tBlaster\\tweapon\\tChaingun"
      "\\tweapon\\tEMPTY\\tPack\\tEMPTY\\tGrenade\\tGrenade\\tMine\\tMine\";",
      "$pref::FavNames4 = \"Four\";",
      "$pref::Favorite4 = \"armor\\tLight Armor\";"};
  // Every favourite without a name line gets one, with the game's default name, before the end marker.
  for (int i = 0; i < FavCount; ++i) {
    if (i != 3 && i != 4) expected.push_back(NameLine(i, "Favorite " + std::to_string(i + 1)));
  }
  expected.insert(expected.end(), {"$pref::FavoriteDefault0 = \"0\";"});
  EXPECT_EQ(test::ReadAll(prefs_), Crlf(expected) + "$pref::Z = \"2\";");
  EXPECT_EQ(shown_.notices.back(), Say(Msg::ExportSucceeded));
}

// Loadout strings as players' files hold them, each as favourite 0 of a file. Untouched or only
// marked changed, the export gives back every byte; once the player picked another grenade, the
// loadout is composed from what the window shows with the mine part it was read with, or, under an
// armour Kitsmith does not know, kept as read with the new grenade put in.
TEST_F(PrefsFixture, LoadoutsFromRealFilesAreKeptUntilEdited) {
  struct Case {
    const char* what;
    std::string loadout;
    bool marked;          // the window cannot show all of it
    std::string touched;  // written once the player picked the concussion grenade
  };
  const Case cases[] = {
      {"saved by the game",
       R"(armor\tScout\tweapon\tBlaster\tweapon\tChaingun\tweapon\tEMPTY\tpack\tEnergy Pack\tgrenade\tGrenade\tmine\tEMPTY)",
       false,
       R"(armor\tScout\tweapon\tBlaster\tweapon\tChaingun\tweapon\tEMPTY\tPack\tEnergy Pack\tGrenade\tConcussion Grenade\tmine\tEMPTY)"},
      {"made on a modded server",
       R"(armor\tPurebuild\tweapon\tConstruction Tool\tweapon\tM/I/S Tool\tpack\tMedium Floor\tgrenade\tGrenade\tmine\tMine)",
       true,
       R"(armor\tPurebuild\tweapon\tConstruction Tool\tweapon\tM/I/S Tool\tpack\tMedium Floor\tgrenade\tConcussion Grenade\tmine\tMine)"},
      {"the game's default", R"(armor\tLight Armor)", true,
       R"(armor\tLight Armor\tgrenade\tConcussion Grenade)"},
      {"an unknown weapon",
       R"(armor\tAssault\tweapon\tBlaster\tweapon\tPlasma Cannon\tweapon\tEMPTY\tweapon\tEMPTY\tPack\tEMPTY\tGrenade\tEMPTY\tMine\tMine)",
       true,
       R"(armor\tAssault\tweapon\tBlaster\tweapon\tEMPTY\tweapon\tEMPTY\tweapon\tEMPTY\tPack\tEMPTY\tGrenade\tConcussion Grenade\tMine\tMine)"},
      {"an extra field",
       R"(armor\tScout\tweapon\tBlaster\tweapon\tEMPTY\tweapon\tEMPTY\tPack\tEMPTY\tGrenade\tEMPTY\tMine\tMine\tbeacon\tBeacon)",
       true,
       R"(armor\tScout\tweapon\tBlaster\tweapon\tEMPTY\tweapon\tEMPTY\tPack\tEMPTY\tGrenade\tConcussion Grenade\tMine\tMine)"},
      {"letter case of an older save",
       R"(armor\tJuggernaut\tweapon\tfusion mortar\tweapon\tEMPTY\tweapon\tEMPTY\tweapon\tEMPTY\tweapon\tEMPTY\tPack\tshield pack\tGrenade\tEMPTY\tMine\tMine)",
       false,
       R"(armor\tJuggernaut\tweapon\tFusion Mortar\tweapon\tEMPTY\tweapon\tEMPTY\tweapon\tEMPTY\tweapon\tEMPTY\tPack\tShield Pack\tGrenade\tConcussion Grenade\tMine\tMine)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = {"$pref::FavCurrentSelect = \"0\";", NameLine(0, "\\c2Mod \\\"one\\\"")};
    for (int i = 1; i < FavCount; ++i) lines.push_back(NameLine(i, "F" + std::to_string(i)));
    lines.push_back(LoadoutLine(0, c.loadout));
    lines.push_back("$pref::FavoriteDefault0 = \"0\";");
    useFile(Crlf(lines));
    shown_ = test::ShownNotices{};
    runImport();
    ASSERT_TRUE(state_.ImportSucceeded);
    EXPECT_EQ(entry(0), std::string("01 : Mod \"one\"") + (c.marked ? " (?)" : ""));

    runExport();
    EXPECT_EQ(test::ReadAll(prefs_), original_) << "nothing changed, nothing rewritten";
    state_.markChanged(0);
    runExport();
    EXPECT_EQ(test::ReadAll(prefs_), original_) << "marked changed, but the same codes";

    state_.Favs[0].Gren = 2;
    state_.markChanged(0);
    runExport();
    lines[FavCount + 1] = LoadoutLine(0, c.touched);
    EXPECT_EQ(test::ReadAll(prefs_), Crlf(lines));
    EXPECT_EQ(shown_.notices.back(), Say(Msg::ExportSucceeded));
    EXPECT_EQ(state_.showsUnknownMark(0), c.marked && state_.Favs[0].Armor == ArmorNone)
        << "the mark goes once the window shows all that is written";
  }
}

// Favourites whose lines are missing: an edit reaches the game all the same, inside the block, and
// every favourite has a name afterwards (the game lists 11 - 20 only when 1 - 20 all have one).
TEST_F(PrefsFixture, MissingLinesAreAddedInsideTheBlock) {
  struct Case {
    const char* what;
    int missingFrom, missingTo;  // favourites without any line
    int edited;
    bool endMarker;
  };
  const Case cases[] = {
      {"one favourite missing", 6, 6, 6, true},
      {"11 - 20 missing", 10, 19, 14, true},
      {"11 - 20 missing, no end marker", 10, 19, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string scout =
        R"(armor\tScout\tweapon\tBlaster\tweapon\tEMPTY\tweapon\tEMPTY\tPack\tEMPTY\tGrenade\tEMPTY\tMine\tMine)";
    std::vector<std::string> lines = {"$pref::A = \"1\";", "$pref::FavCurrentSelect = \"0\";"};
    for (int i = 0; i < FavCount; ++i) {
      if (i >= c.missingFrom && i <= c.missingTo) continue;
      lines.push_back(NameLine(i, "F" + std::to_string(i)));
      lines.push_back(LoadoutLine(i, scout));
    }
    if (c.endMarker) lines.push_back("$pref::FavoriteDefault0 = \"0\";");
    lines.push_back("$pref::Z = \"2\";");
    useFile(Crlf(lines));
    runImport();
    ASSERT_TRUE(state_.ImportSucceeded);
    FavRecord& fav = state_.Favs[static_cast<std::size_t>(c.edited)];
    fav.Armor = ArmorScout;
    fav.Weapon = {Blaster, 2, 0, NoSlot, NoSlot};
    fav.Name = "Edited";
    state_.markChanged(c.edited);
    shown_ = test::ShownNotices{};
    runExport();
    EXPECT_EQ(shown_.notices, std::vector<std::string>{Say(Msg::ExportSucceeded)});

    const std::vector<std::string> written = Lines(test::ReadAll(prefs_));
    EXPECT_EQ(written.size(), lines.size() + (c.missingTo - c.missingFrom + 1) + 1)
        << "names, and the one loadout";
    EXPECT_EQ(written.front(), lines.front());
    EXPECT_EQ(written.back(), "$pref::Z = \"2\";");
    if (c.endMarker) {
      EXPECT_EQ(written[written.size() - 2], "$pref::FavoriteDefault0 = \"0\";");
    }

    // What the game and the next import read.
    runImport();
    ASSERT_TRUE(state_.ImportSucceeded);
    const FavRecord& back = state_.Favs[static_cast<std::size_t>(c.edited)];
    EXPECT_EQ(back.Name, "Edited");
    EXPECT_EQ(back.Armor, ArmorScout);
    EXPECT_EQ(back.Weapon[1], 2);
    for (int i = c.missingFrom; i <= c.missingTo; ++i) {
      if (i != c.edited) {
        EXPECT_EQ(state_.Favs[static_cast<std::size_t>(i)].Name, DefaultFavName(i));
      }
    }
  }
}

// A name the game reads from outside the block (a file edited by hand) is no missing name: an
// unchanged favourite keeps it, a renamed one gets its new name there, where the game reads it.
TEST_F(PrefsFixture, NamesOutsideTheBlockAreNotShadowed) {
  const std::string scout =
      R"(armor\tScout\tweapon\tBlaster\tweapon\tEMPTY\tweapon\tEMPTY\tPack\tEMPTY\tGrenade\tEMPTY\tMine\tMine)";
  std::vector<std::string> lines = {NameLine(0, "Outside zero"), NameLine(1, "Outside one"),
                                    "$pref::FavCurrentSelect = \"0\";"};
  for (int i = 0; i < FavCount; ++i) {
    if (i > 1) lines.push_back(NameLine(i, "F" + std::to_string(i)));
    lines.push_back(LoadoutLine(i, scout));
  }
  lines.push_back("$pref::FavoriteDefault0 = \"0\";");
  useFile(Crlf(lines));
  runImport();
  ASSERT_TRUE(state_.ImportSucceeded);
  state_.Favs[1].Name = "New one";
  state_.markChanged(1);
  runExport();
  std::vector<std::string> expected = lines;
  expected[1] = NameLine(1, "New one");
  EXPECT_EQ(test::ReadAll(prefs_), Crlf(expected));
}

TEST_F(PrefsFixture, EmptyNamesGetTheGamesDefault) {
  useSample();
  runImport();
  // Cleared by the player, and one the file held empty: neither may hide a favourite in the game.
  state_.Favs[2].Name.clear();
  state_.markChanged(2);
  runExport();
  std::string bytes = test::ReadAll(prefs_);
  const std::string line11 = "$pref::FavNames11 = \"Motion Sensor D\";";
  bytes.replace(bytes.find(line11), line11.size(), "$pref::FavNames11 = \"\";");
  useFile(bytes);
  runImport();
  runExport();
  const std::vector<std::string> lines = Lines(test::ReadAll(prefs_));
  auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has(R"($pref::FavNames2 = "Favorite 3";)"));
  EXPECT_TRUE(has(R"($pref::FavNames11 = "Favorite 12";)"));
  EXPECT_EQ(lines.size(), Lines(bytes).size());
}

// The game runs the whole file: names before and after the block count, and the last assignment of
// a variable is the one it keeps.
TEST_F(PrefsFixture, ImportReadsTheWholeFileAndTheLastAssignmentWins) {
  useFile(Crlf({"$pref::FavNames1 = \"before\";", "$pref::FavCurrentSelect = \"0\";",
                "$pref::Favorite2 = \"junk without armour\";", "$pref::FavNames2 = \"first\";",
                "$pref::FavNames2 = \"later wins\";", "$pref::FavoriteDefault0 = \"0\";",
                "$PREF::favnames3 = \"after\";", "$pref::FavNames7 ="}));
  runImport();
  ASSERT_TRUE(state_.ImportSucceeded);
  EXPECT_EQ(state_.Favs[1].Name, "before");
  EXPECT_EQ(state_.Favs[2].Name, "later wins");
  EXPECT_EQ(state_.Favs[2].Armor, 0);
  EXPECT_EQ(state_.Favs[3].Name, "after");
  EXPECT_EQ(entry(2), "03 : later wins (?)") << "a loadout without an armour word";
  EXPECT_EQ(entry(7), "08 : ") << "a statement the script cannot run gives nothing";

  useFile("$pref::FavNames19 = \"last\";");
  runImport();
  ASSERT_TRUE(state_.ImportSucceeded);
  EXPECT_EQ(state_.Favs[19].Name, "last");
  EXPECT_EQ(state_.Favs[2].Name, "") << "every import starts from a fresh table";
}

// Only a file that cannot be read, or is not the game's preferences, fails; the notice keeps its
// first line and says which file and why.
TEST_F(PrefsFixture, ImportFailures) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty file", ""},
      {"no $pref:: line", Crlf({"exec(\"x.cs\");", "$prefs::FavNames0 = \"x\";"})},
      {"binary", std::string("\x89PNG\r\n\x1A\n\0\0", 10)},
  };
  const std::string notice =
      Say(Msg::ImportFailed) + "\r\n" + ClientPrefsPath(state_) + "\r\n" + Say(Msg::ReasonNoPrefLine);
  for (const Case& c : cases) {
    useFile(c.bytes);
    shown_ = test::ShownNotices{};
    state_.ImportSucceeded = true;
    runImport();
    EXPECT_EQ(shown_.notices, std::vector<std::string>{notice}) << c.what;
    EXPECT_FALSE(imported_.ok || imported_.gameMissing) << c.what;
    EXPECT_FALSE(state_.ImportSucceeded) << c.what;
    EXPECT_TRUE(platform_.log.empty()) << c.what;
  }
}

TEST_F(PrefsFixture, MissingFileGivesTheGameFolderNotice) {
  state_.Lang = LangGerman;
  runImport();
  EXPECT_TRUE(imported_.gameMissing);
  EXPECT_FALSE(imported_.ok);
  EXPECT_EQ(shown_.notices, std::vector<std::string>{std::string(Text(Msg::GameFolderMissing, LangGerman))});
  EXPECT_TRUE(platform_.log.empty()) << "the window ends the tool, after the notice";
}

TEST_F(PrefsFixture, ExportAfterAFailedImportWritesNothing) {
  useSample();
  runImport();
  ASSERT_TRUE(state_.ImportSucceeded);
  const std::string good = original_;
  useFile("no block here\r\n");
  runImport();
  ASSERT_FALSE(state_.ImportSucceeded);
  test::WriteAll(prefs_, good);
  shown_ = test::ShownNotices{};
  runExport();
  EXPECT_EQ(shown_.notices, (std::vector<std::string>{Say(Msg::ImportFailed)}));
  EXPECT_EQ(test::ReadAll(prefs_), good);
  EXPECT_FALSE(fs::exists(ToFsPath(backup_)));
  EXPECT_FALSE(fs::exists(ToFsPath(tmp_)));
}

// Failures of the export, each after a successful import of the sample with one name changed.
class ExportFailureTest : public PrefsFixture {
 protected:
  void SetUp() override {
    useSample();
    runImport();
    ASSERT_TRUE(state_.ImportSucceeded);
    state_.Favs[0].Name = "Changed";
    state_.markChanged(0);
    shown_ = test::ShownNotices{};
  }
  // The notice keeps its text and adds the file that failed and why.
  void expectFailed(const char* what, const std::string& file, const std::string& why) {
    const std::string notice = Say(Msg::ExportFailed) + "\r\n" + file + (why.empty() ? "" : "\r\n" + why);
    EXPECT_EQ(shown_.notices, (std::vector<std::string>{notice})) << what;
    EXPECT_EQ(platform_.beeps, 0) << what;
    EXPECT_EQ(test::ReadAll(prefs_), original_) << what;
  }
};

TEST_F(ExportFailureTest, WriteFailureDuringTheRewriteKeepsTheGameFile) {
  struct Case {
    const char* what;
    WriteFault fault;
    const char* why;
  };
  const char* const full = "The disk is full.";
  // Files opened by one export: 0 the backup, 1 the dated copy, 2 the TMP copy, 3 the rewrite of
  // ClientPrefs.cs.
  const Case cases[] = {
      {"disk full after some bytes", {WriteFault::At::AfterBytes, 1000, ENOSPC, 3}, full},
      {"disk full at once", {WriteFault::At::AfterBytes, 0, ENOSPC, 3}, full},
      {"create refused",
       {WriteFault::At::Open, 0, EACCES, 3},
       "No permission, or the folder or disk is read-only."},
      {"read-only medium",
       {WriteFault::At::Open, 0, EROFS, 3},
       "No permission, or the folder or disk is read-only."},
      {"fsync fails", {WriteFault::At::Sync, 0, EIO, 3}, "Input/output error"},
      {"disk full at close", {WriteFault::At::Close, 0, ENOSPC, 3}, full},
      {"replace fails (file busy)",
       {WriteFault::At::Replace, 0, EBUSY, 3},
       "Another program is using the file."},
  };
  for (const Case& c : cases) {
    shown_ = test::ShownNotices{};
    {
      WriteFaultScope scope(c.fault);
      runExport();
      EXPECT_EQ(scope.fired(), 1) << c.what;
    }
    expectFailed(c.what, ClientPrefsPath(state_), c.why);
    EXPECT_EQ(test::ReadAll(backup_), original_) << c.what;
    EXPECT_EQ(test::ReadAll(tmp_), original_) << c.what;
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e :
         fs::directory_iterator(ToFsPath(folders_.game + "/gamedata/base/prefs"))) {
      ++files;
    }
    EXPECT_EQ(files, 2u) << c.what << ": no half-written sibling may stay behind";
  }
}

TEST_F(ExportFailureTest, BackupOrCopyFailureStopsBeforeTheGameFile) {
  struct Case {
    const char* what;
    WriteFault fault;
    bool backupWritten;
    std::string file;
  };
  const Case cases[] = {
      {"backup", {WriteFault::At::AfterBytes, 10, 28, 0}, false, ClientPrefsBackupPath(platform_)},
      {"TMP copy", {WriteFault::At::Sync, 0, 28, 2}, true, ClientPrefsTmpPath(state_)},
  };
  for (const Case& c : cases) {
    shown_ = test::ShownNotices{};
    fs::remove(ToFsPath(backup_));
    fs::remove(ToFsPath(tmp_));
    {
      WriteFaultScope scope(c.fault);
      runExport();
    }
    expectFailed(c.what, c.file, "The disk is full.");
    EXPECT_EQ(fs::exists(ToFsPath(backup_)), c.backupWritten) << c.what;
    EXPECT_FALSE(fs::exists(ToFsPath(tmp_))) << c.what;
  }
}

TEST_F(ExportFailureTest, EmptyGameFileFails) {
  useFile("");
  runExport();
  expectFailed("empty file", ClientPrefsPath(state_), "");
  EXPECT_EQ(test::ReadAll(prefs_), "");
}

TEST_F(ExportFailureTest, PosixOnly_UnwritableProgramFolderStopsAtTheBackup) {
  test::Immutable guard(platform_.folder);
  if (!guard.ok()) GTEST_SKIP() << test::NotImmutableHere;
  runExport();
  expectFailed("unwritable program folder", ClientPrefsBackupPath(platform_),
               "No permission, or the folder or disk is read-only.");
  EXPECT_FALSE(fs::exists(ToFsPath(backup_)));
  EXPECT_FALSE(fs::exists(ToFsPath(tmp_)));
}

#ifndef _WIN32  // symbolic links need a privilege on Windows
TEST_F(PrefsFixture, PosixOnly_SymlinkedGameFileStaysALink) {
  useSample();
  const std::string real = folders_.games.file("elsewhere.cs");
  fs::rename(ToFsPath(prefs_), ToFsPath(real));
  fs::create_symlink(ToFsPath(real), ToFsPath(prefs_));
  runImport();
  state_.Favs[5].Name = "Linked";
  state_.markChanged(5);
  runExport();
  EXPECT_EQ(shown_.notices.back(), Say(Msg::ExportSucceeded));
  EXPECT_TRUE(fs::is_symlink(ToFsPath(prefs_)));
  EXPECT_NE(test::ReadAll(real).find("$pref::FavNames5 = \"Linked\";\r\n"), std::string::npos);
}
#endif

TEST_F(PrefsFixture, NamesThatWouldBreakTheScriptAreEscapedAtExport) {
  useSample();
  runImport();
  state_.Favs[1].Name = "Say \"hi\"";
  state_.Favs[2].Name = "two\nlines";
  state_.Favs[3].Name = "ends\\";
  for (int i : {1, 2, 3}) state_.markChanged(i);
  runExport();
  const std::vector<std::string> lines = Lines(test::ReadAll(prefs_));
  EXPECT_EQ(lines.size(), Lines(original_).size());
  auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has(R"($pref::FavNames1 = "Say \"hi\"";)"));
  EXPECT_TRUE(has(R"($pref::FavNames2 = "two\nlines";)"));
  EXPECT_TRUE(has(R"($pref::FavNames3 = "ends\\";)"));
  // What the game wrote itself, escapes and colour codes included, went back byte for byte.
  EXPECT_TRUE(has(R"($pref::FavNames0 = "\c2Scout Sniper";)"));
  EXPECT_TRUE(has(R"($pref::FavNames13 = "HO \"Base Wreck\"";)"));
}

}  // namespace
}  // namespace ks

namespace ks {
namespace {

// Files as players' games and editors leave them, through import and export: untouched they come
// back byte for byte; a rename changes the name line the game reads and nothing else; a loadout edit
// changes the loadout line the game reads and nothing else, in the line's own line end.
TEST_F(PrefsFixture, EveryLineFormComesBackAsItWasAndEditsReachTheLineTheGameReads) {
  const std::string scout =
      R"(armor\tScout\tweapon\tBlaster\tweapon\tEMPTY\tweapon\tEMPTY\tpack\tEMPTY\tgrenade\tEMPTY\tmine\tEMPTY)";
  const std::string jugTwoRows =
      R"(armor\tJuggernaut\tweapon\tMortar\tweapon\tChaingun\tpack\tAmmunition Pack\tgrenade\tGrenade\tmine\tEMPTY)";
  const std::string purebuild =
      R"(armor\tPurebuild\tweapon\tConstruction Tool\tpack\tMedium Floor\tgrenade\tGrenade\tmine\tMine\tbeacon\tBeacon)";
  // The lines of favourite 4 and 5 in each file; every favourite has both.
  auto file = [&](const std::string& end, const std::string& fav4Name, const std::string& fav4Loadout,
                  const std::string& fav5Loadout, bool finalEnd) {
    std::string bytes = "$pref::A = \"1\";" + end + "$pref::FavCurrentSelect = \"0\";" + end;
    for (int i = 0; i < FavCount; ++i) {
      bytes += (i == 4 ? fav4Name : NameLine(i, "F" + std::to_string(i))) + end;
      bytes += (i == 4 ? fav4Loadout : LoadoutLine(i, i == 5 ? fav5Loadout : scout)) + end;
    }
    bytes += "$pref::FavoriteDefault0 = \"0\";";
    return bytes + (finalEnd ? end : "");
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::string name4;  // as the window shows favourite 4
    bool mark5;         // favourite 5 marked "(?)"
  };
  const std::string hand = "$pref::FavNames4=\"Mortar Turtle HO\"; ";
  const Case cases[] = {
      {"CR LF", file("\r\n", NameLine(4, "Four"), LoadoutLine(4, scout), scout, true), "Four", false},
      {"LF, as edited on Linux", file("\n", NameLine(4, "Four"), LoadoutLine(4, scout), scout, true), "Four",
       false},
      {"CR", file("\r", NameLine(4, "Four"), LoadoutLine(4, scout), scout, true), "Four", false},
      {"mixed, no final line end",
       file("\n", NameLine(4, "Four"), LoadoutLine(4, scout) + "\r", scout, false), "Four", false},
      {"hand-edited spacing", file("\r\n", hand, "\t$pref::Favorite4 =\t\"" + scout + "\" ;", scout, true),
       "Mortar Turtle HO", false},
      {"another case, a later copy",
       file("\r\n", NameLine(4, "Old") + "\r\n$PREF::favnames4 = \"New\";",
            LoadoutLine(4, jugTwoRows) + "\r\n$PREF::favorite4 = \"" + scout + "\";", scout, true),
       "New", false},
      {"a mod's favourites: fewer rows, unknown armour, extra pairs",
       file("\n", NameLine(4, "Four"), LoadoutLine(4, jugTwoRows), purebuild, false), "Four", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    useFile(c.bytes);
    shown_ = test::ShownNotices{};
    runImport();
    ASSERT_TRUE(state_.ImportSucceeded);
    EXPECT_EQ(entry(4).substr(0, 5 + c.name4.size()), "05 : " + c.name4);
    EXPECT_EQ(state_.showsUnknownMark(5), c.mark5);
    runExport();
    EXPECT_EQ(test::ReadAll(prefs_), original_) << "no edit, no byte changed";

    // A rename: only the name lines of favourite 4 differ, and the game reads the new name.
    state_.Favs[4].Name = "Renamed";
    state_.Favs[5].Name = "Mod renamed";
    state_.markChanged(4);
    state_.markChanged(5);
    runExport();
    std::vector<TextLine> before = SplitLines(original_), after = SplitLines(test::ReadAll(prefs_));
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t n = 0; n < before.size(); ++n) {
      const FavLine fav = RecognizeFavLine(before[n].text);
      const bool renamed = fav.kind == FavLineKind::Name && (fav.index == 4 || fav.index == 5);
      EXPECT_EQ(after[n].end, before[n].end) << n;
      if (!renamed) {
        EXPECT_EQ(after[n].text, before[n].text) << n;
      }
    }
    runImport();
    EXPECT_EQ(state_.Favs[4].Name, "Renamed");
    EXPECT_EQ(state_.Favs[5].Name, "Mod renamed");
    EXPECT_EQ(state_.showsUnknownMark(5), c.mark5) << "a rename keeps the loadout as read";

    // A loadout edit: the line the game reads says it.
    const std::string renamedBytes = test::ReadAll(prefs_);
    state_.Favs[4].Gren = 4;
    state_.markChanged(4);
    runExport();
    before = SplitLines(renamedBytes);
    after = SplitLines(test::ReadAll(prefs_));
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t n = 0; n < before.size(); ++n) {
      const FavLine fav = RecognizeFavLine(before[n].text);
      if (!(fav.kind == FavLineKind::Loadout && fav.index == 4)) {
        EXPECT_EQ(after[n], before[n]) << n;
      }
    }
    const FavRecord shown = state_.Favs[4];
    runImport();
    EXPECT_TRUE(SameLoadout(state_.Favs[4], shown));
    EXPECT_EQ(state_.Favs[4].Gren, 4);
  }
}

}  // namespace
}  // namespace ks

namespace ks {
namespace {

// EXPORT FILE, IMPORT FILE, EXPORT T2: the mod's favourite, which an exchange file cannot hold, is
// left out and stays as read; every other favourite comes back as it was, so the game's file does
// not change. An older file that held it as a Juggernaut without slots gives a whole loadout line.
TEST_F(PrefsFixture, ExchangeRoundTripNeverBreaksAFavourite) {
  useSample();
  runImport();
  ASSERT_TRUE(state_.showsUnknownMark(6));
  const std::string kjz = JoinFile(platform_.folder, "ROUND.KJZ");
  platform_.pickAnswers = {kjz};
  shown_.take(ExportExchangeFile(state_, platform_));
  ASSERT_FALSE(shown_.notices.empty());
  EXPECT_NE(shown_.notices.back().find(Say(Msg::FileLeftOut) + " 7"), std::string::npos)
      << shown_.notices.back();
  const std::string written = test::ReadAll(kjz);
  EXPECT_NE(written.find("\r\n00#00#00#00#00#00#00#00#Purebuilder"), std::string::npos);

  platform_.pickAnswers = {kjz};
  shown_.take(ImportExchangeFile(state_, platform_));
  EXPECT_TRUE(state_.showsUnknownMark(6));
  runExport();
  EXPECT_EQ(shown_.notices.back(), Say(Msg::ExportSucceeded));
  EXPECT_EQ(test::ReadAll(prefs_), original_);

  // The line an older Kitsmith wrote for it.
  std::string old = written;
  old.replace(old.find("00#00#00#00#00#00#00#00#Purebuilder"), 8, "03#00#00");
  old.replace(old.find("#00#00#00#00#00#Purebuilder"), 15, "#99#99#99#99#99");
  test::WriteAll(kjz, old);
  platform_.pickAnswers = {kjz};
  shown_.take(ImportExchangeFile(state_, platform_));
  runExport();
  const std::vector<TextLine> before = SplitLines(original_), after = SplitLines(test::ReadAll(prefs_));
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t n = 0; n < before.size(); ++n) {
    const FavLine fav = RecognizeFavLine(before[n].text);
    if (fav.kind == FavLineKind::Loadout && fav.index == 6) {
      EXPECT_EQ(after[n].text,
                LoadoutLine(6, R"(armor\tJuggernaut\tweapon\tEMPTY\tweapon\tEMPTY\tweapon\tEMPTY)"
                               R"(\tweapon\tEMPTY\tweapon\tEMPTY\tPack\tEMPTY\tGrenade\tEMPTY\tmine\tMine)"));
    } else {
      EXPECT_EQ(after[n], before[n]) << n;
    }
  }
}

}  // namespace
}  // namespace ks
