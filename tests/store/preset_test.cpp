/*
 * Checks the preset file that SavePreset and LoadPreset share with the current favourite. A save
 * writes nine CRLF lines: armour, name, grenade, pack and the five weapons. A load reads those
 * lines back one field at a time into whichever favourite is current. Each test uses state and
 * platform from the ToolFilesTest fixture and collects notices through a ShownNotices, either the
 * fixture's shown or a local win. After a partial load a damaged file is deleted, while a missing
 * or oversized file is left where it is; a failed save keeps the previous preset and leaves no
 * sibling file.
 */
#include "store/preset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "misc/file_exists.h"
#include "misc/regular_file.h"
#include "misc/text_file.h"
#include "model/messages.h"
#include "support/fake_platform.h"
#include "support/fav_builder.h"
#include "support/print_fav.h"
#include "support/shown_notices.h"
#include "support/temp_dir.h"
#include "support/tool_files_fixture.h"

namespace ks {

namespace {

using namespace std::string_literals;
using test::ReadAll;
using test::WriteAll;

// A favourite that tries each field's awkward case: NoSlot and a negative weapon, a '#' and a
// non-ASCII byte in the name, and loadout text that the preset never carries.
FavRecord Sample() {
  return test::Fav(3, {1, 2, 3, NoSlot, -1})
      .pack(5)
      .gren(2)
      .name("Heavy #1 \xE4")
      .loadoutText("armor\\tHeavy");
}

// Differs from Sample in every field, so a load that skips a field shows up as a value left over
// from Old.
FavRecord Old() { return test::Fav(1, {9, 8, 7, 6, 5}).pack(7).gren(4).name("old").loadoutText("kept"); }

struct PresetTest : test::ToolFilesTest {
  std::string path() const { return dir.file("preset.dat"); }
};

TEST_F(PresetTest, SaveWritesNineLinesWithGrenadeBeforePack) {
  state.CurrentFav = 4;
  state.current() = Sample();
  shown.take(SavePreset(state, platform));
  // A number that is not negative gets a leading space, as in ' 3', while -1 has none; grenade 2
  // is written before pack 5, and NoSlot goes out as 99.
  EXPECT_EQ(ReadAll(path()), " 3\r\nHeavy #1 \xE4\r\n 2\r\n 5\r\n 1\r\n 2\r\n 3\r\n 99\r\n-1\r\n");
  EXPECT_EQ(shown.notices, std::vector<std::string>{text(Msg::PresetSaved)});
}

TEST_F(PresetTest, SaveThenLoadCopiesIntoAnotherFavourite) {
  state.Lang = LangGerman;
  state.CurrentFav = 2;
  state.current() = Sample();
  shown.take(SavePreset(state, platform));
  state.CurrentFav = 17;
  state.current() = Old();
  // The load targets favourite 17, so favourite 2 staying as Sample shows that the save only read
  // the current favourite and the load only wrote the current one.
  shown.take(LoadPreset(state, platform));

  FavRecord expected = Sample();
  expected.LoadoutText = "kept";  // never saved, never loaded
  EXPECT_EQ(state.Favs[17], expected);
  EXPECT_EQ(state.Favs[2], Sample());
  // The save's notice appears in German because Lang was set; a successful load adds no notice of
  // its own.
  EXPECT_EQ(shown.notices, std::vector<std::string>{"Muster erfolgreich gespeichert..."});
  EXPECT_TRUE(FileExists(path()));
}

// What a load leaves in the current favourite (which held Old()) for a given file.
TEST_F(PresetTest, LoadReadsFieldByFieldAndDeletesDamagedFiles) {
  // Five lines fill armour, name, grenade, pack and the first weapon before the file runs out; the
  // other four weapons keep Old's values and the file counts as damaged.
  FavRecord fiveLines = Old();
  fiveLines.Armor = 2;
  fiveLines.Name = "five";
  fiveLines.Gren = 3;
  fiveLines.Pack = 11;
  fiveLines.Weapon[0] = 4;

  FavRecord blanks;  // nine empty lines: every number 0, the name empty
  blanks.LoadoutText = "kept";

  // Lines split at each CR. 'abc' and the 0x01 line read as 0, ' 12junk' as 12, '0x5' as 0, '
  // -7.9' as -7 and '+3' as 3. So a number stops at its first non-digit, and a line with no
  // leading number is 0; the LF stays inside the name.
  FavRecord garbage = Old();
  garbage.Armor = 0;
  garbage.Name = "\x00\xFF\x01\n"s;
  garbage.Gren = 0;
  garbage.Pack = 12;
  garbage.Weapon = {0, 0, -7, 0, 3};

  // Armour, name and grenade are read before the pack line overflows 16 bits; that field and
  // everything after it keep Old's values.
  FavRecord damagedAtPack = Old();
  damagedAtPack.Armor = 2;
  damagedAtPack.Name = "x";
  damagedAtPack.Gren = 1;

  FavRecord lfOnly = Old();  // one line: only the armour is read before the file runs out
  lfOnly.Armor = 3;

  struct Case {
    const char* what;
    std::string bytes;
    FavRecord expected;
    bool damaged;
  };
  const Case cases[] = {
      {"extra lines ignored",
       " 3\r\nHeavy #1 \xE4\r\n 2\r\n 5\r\n 1\r\n 2\r\n 3\r\n 99\r\n-1\r\nmore\r\n 7\r\n",
       [] {
         FavRecord f = Sample();
         f.LoadoutText = "kept";
         return f;
       }(),
       false},
      {"five lines", " 2\r\nfive\r\n 3\r\n 11\r\n 4\r\n", fiveLines, true},
      {"CR-only file of nine lines", std::string(9, '\r'), blanks, false},
      {"binary bytes, no digits, odd number forms",
       "abc\r\x00\xFF\x01\n\r\x01\r 12junk\r0x5\r\r  -7.9\r\r+3"s, garbage, false},
      {"32768 is damage", " 2\r\nx\r\n 1\r\n 32768\r\n 1\r\n 1\r\n 1\r\n 1\r\n 1\r\n", damagedAtPack, true},
      {"-32769 is damage", " 2\r\nx\r\n 1\r\n-32769\r\n 1\r\n 1\r\n 1\r\n 1\r\n 1\r\n", damagedAtPack, true},
      {"LF-only file", " 3\nname\n 1\n 1\n 1\n 1\n 1\n 1\n 1\n", lfOnly, true},
      {"empty file", "", Old(), true},
  };
  // Every case loads into favourite 9 and checks that favourite 8 stays empty. A damaged file is
  // reported and deleted; a good one is left byte for byte.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ShownNotices win;
    state.CurrentFav = 9;
    state.current() = Old();
    WriteAll(path(), c.bytes);
    win.take(LoadPreset(state, platform));
    EXPECT_EQ(state.current(), c.expected);
    EXPECT_EQ(state.Favs[8], FavRecord{}) << "only the current favourite changes";
    if (c.damaged) {
      EXPECT_EQ(win.notices, std::vector<std::string>{text(Msg::PresetDamaged)});
      EXPECT_FALSE(FileExists(path()));
    } else {
      EXPECT_TRUE(win.notices.empty());
      EXPECT_EQ(ReadAll(path()), c.bytes) << "a good preset is left as it is";
    }
  }
}

TEST_F(PresetTest, MissingPresetChangesNothing) {
  const std::string folderInstead = path();
  for (bool asFolder : {false, true}) {
    SCOPED_TRACE(asFolder ? "preset.dat is a folder" : "no preset.dat");
    // The second pass puts a folder at the preset's path. The load reports that it is not a
    // regular file, leaves the favourite alone and does not remove the folder.
    if (asFolder) std::filesystem::create_directory(folderInstead);
    test::ShownNotices win;
    state.current() = Old();
    win.take(LoadPreset(state, platform));
    EXPECT_EQ(state.current(), Old());
    const char* why = asFolder ? "This is not a regular file." : "The file or its folder does not exist.";
    EXPECT_EQ(win.notices,
              std::vector<std::string>{text(Msg::PresetMissing) + "\r\n" + path() + "\r\n" + why});
  }
  EXPECT_TRUE(std::filesystem::is_directory(folderInstead)) << "a folder is never deleted";
}

// Each case gets its own FakePlatform, so an empty log shows that LoadPreset itself never beeps,
// whether it succeeds or fails. lastOk is expected true exactly when no notice is expected.
TEST_F(PresetTest, LoadSaysWhatWentWrongAndNothingElse) {
  struct Case {
    const char* what;
    const char* bytes;  // nullptr: no file
    std::optional<Msg> notice;
    std::string after = {};  // what the notice adds to its text
  };
  const Case cases[] = {
      {"good preset", " 1\r\nn\r\n 0\r\n 0\r\n 0\r\n 0\r\n 0\r\n 0\r\n 0\r\n", std::nullopt},
      {"no preset", nullptr, Msg::PresetMissing,
       "\r\n" + path() + "\r\nThe file or its folder does not exist."},
      {"damaged preset", " 1\r\n", Msg::PresetDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path());
    if (c.bytes) WriteAll(path(), c.bytes);
    test::ShownNotices win;
    test::FakePlatform plat{dir.path()};
    win.take(LoadPreset(state, plat));
    std::vector<std::string> expected;
    if (c.notice) expected.push_back(text(*c.notice) + c.after);
    EXPECT_EQ(win.notices, expected);
    EXPECT_EQ(win.lastOk, !c.notice);
    EXPECT_TRUE(plat.log.empty()) << "the window's command beeps";
  }
}

TEST_F(PresetTest, FailedSaveKeepsThePreviousPreset) {
  const std::string previous = " 1\r\nprevious\r\n 0\r\n 0\r\n 0\r\n 0\r\n 0\r\n 0\r\n 0\r\n";
  state.current() = Sample();
  const WriteFault faults[] = {
      {WriteFault::At::Open},  {WriteFault::At::AfterBytes, 10}, {WriteFault::At::Sync},
      {WriteFault::At::Close}, {WriteFault::At::Replace},
  };
  // Each fault fires once during the atomic write: at open, after 10 bytes, at sync, at close or
  // at the final replace. Every time, the old preset survives, the notice names a full disk and
  // the folder holds only preset.dat.
  for (const WriteFault& fault : faults) {
    SCOPED_TRACE(static_cast<int>(fault.at));
    WriteAll(path(), previous);
    test::ShownNotices win;
    {
      WriteFaultScope scope(fault);
      win.take(SavePreset(state, platform));
      EXPECT_EQ(scope.fired(), 1);
    }
    EXPECT_EQ(ReadAll(path()), previous);
    EXPECT_EQ(win.notices, std::vector<std::string>{text(Msg::PresetSaveFailed) + "\r\n" + path() +
                                                    "\r\nThe disk is full."});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no sibling left";
  }
}

TEST_F(PresetTest, NameWithCarriageReturnIsNotSaved) {
  // Its line would split in two and the next load would delete the preset as damaged.
  const std::string previous = " 1\r\nprevious\r\n 0\r\n 0\r\n 0\r\n 0\r\n 0\r\n 0\r\n 0\r\n";
  WriteAll(path(), previous);
  state.current().Name = "a\rb";
  shown.take(SavePreset(state, platform));
  EXPECT_EQ(ReadAll(path()), previous);
  // This notice is the bare failure text with no path or reason, unlike the notices of a failed
  // write.
  EXPECT_EQ(shown.notices, std::vector<std::string>{text(Msg::PresetSaveFailed)});
}

TEST_F(PresetTest, HugeFilesLoadWholeWithoutHanging) {
  // A name of half the cap, followed by blocks of 1000 equal bytes that each end in CR; blocks are
  // appended only while the total stays within ToolFileReadCap.
  const std::string bigName(ToolFileReadCap / 2, 'n');
  std::string bytes = " 2\r\n" + bigName + "\r\n 1\r\n 2\r\n 3\r\n 4\r\n 5\r\n 6\r\n 7\r\n";
  // Nearly half a megabyte of trailing lines, CR-only and binary, after the nine that count.
  std::string tail;
  for (int i = 0; bytes.size() + tail.size() + 1001 <= ToolFileReadCap; ++i) {
    tail.append(1000, static_cast<char>(i % 256)).push_back('\r');
  }
  WriteAll(path(), bytes + tail);
  shown.take(LoadPreset(state, platform));
  EXPECT_TRUE(shown.notices.empty());
  EXPECT_EQ(state.current().Name, bigName);
  EXPECT_EQ(state.current().Weapon, (std::array<WeaponCode, 5>{3, 4, 5, 6, 7}));

  // A number line of half a million digits is one number far outside 16 bits: damage.
  WriteAll(path(), std::string(ToolFileReadCap / 2, '9') + "\r\n");
  shown.take(LoadPreset(state, platform));
  EXPECT_EQ(shown.notices.back(), text(Msg::PresetDamaged));
  // Armour is still 2 from the previous load, because the overflowing first line changes no field.
  EXPECT_EQ(state.current().Armor, 2);

  // Past the cap the file is not read at all: no preset to load, and nothing to delete as damaged.
  const std::string overTheCap = bytes + std::string(ToolFileReadCap + 1 - bytes.size(), '\r');
  WriteAll(path(), overTheCap);
  state.current().Name = "mine";
  shown.take(LoadPreset(state, platform));
  EXPECT_EQ(shown.notices.back(), text(Msg::PresetMissing) + "\r\n" + path() + "\r\nThe file is too large.");
  EXPECT_EQ(state.current().Name, "mine");
  EXPECT_EQ(ReadAll(path()), overTheCap);
}

}  // namespace
}  // namespace ks
