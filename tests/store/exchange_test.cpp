/*
 * Tests the .KJZ exchange files: a four-line header, then one line per favourite, made of
 * two-character fields each followed by one separator character, with the name last. Export writes
 * the lines, and import reads them back by position into AppState. The ToolFilesTest fixture
 * supplies `state`, a fake `platform` whose queued pickAnswers stand in for the file dialog, the
 * folder `dir` and the `shown` notices. Other tests cover how a chosen name becomes a file name,
 * which files the import refuses, writes that fail, values that would not fit, and kept work.
 */
#include "store/exchange.h"
#include "store/kept_work.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "misc/paths.h"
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
using test::Fav;
using test::ReadAll;
using test::WriteAll;

const std::string Header =
    "[QZW]-Kitsmith\r\nExported Favorites for distribution\r\n"
    "DO NOT MODIFY THIS AT ALL OR BARE THE CONSEQUENCES :-)\r\n\r\n";

// The table behind tests/data/store/all_kinds.KJZ: every kind, a "#" in a name, blanks around a
// name, a name over 18 bytes, armour 0 (the empty favourite, "00"), a weapon 99 and a Windows-1252
// byte.
FavTable AllKinds() {
  FavTable t{};
  t[0] = Fav(1, {3, 4, 5, NoSlot, NoSlot}).pack(1).gren(2).name("Scout#1");
  t[1] = Fav(2, {10, 9, 8, 7, NoSlot}).pack(17).gren(5).name("  blanks around  ");
  t[2] = Fav(3, {1, 2, 3, 4, 5}).name("A name longer than eighteen");
  t[3] = Fav(0, {2, 0, 0, 0, 0}).pack(3).gren(1);
  t[4] = Fav(3, {6, 0, 0, 0, NoSlot}).pack(16).gren(4).name("J\xE4ger");
  return t;
}

// Twenty lines after the header; `lines` replaces the first ones.
std::string ExchangeFile(const std::vector<std::string>& lines, int count = FavCount) {
  // A line not given is a filler for kind 03 with zero fields and 18 blanks, which reads back as
  // Fav(3, {0, 0, 0, 0, 0}) with an empty name.
  std::string bytes = Header;
  for (int i = 0; i < count; ++i) {
    bytes += i < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(i)]
                                                : "03#00#00#00#00#00#00#00#" + std::string(18, ' ');
    bytes += "\r\n";
  }
  return bytes;
}

struct ExchangeTest : test::ToolFilesTest {
  // The name a dialog answer of this folder becomes.
  std::string kjz(const std::string& name) const { return ExchangeFileName(dir.file(name)); }
  // The notice text of `id`, a CRLF, then `tail`, which is usually the path.
  std::string notice(Msg id, const std::string& tail) const { return text(id) + "\r\n" + tail; }
};

TEST(ExchangeFormatTest, TwoDigitsAndPadName18) {
  const std::pair<std::int16_t, const char*> numbers[] = {{0, "00"},  {7, "07"},    {10, "10"}, {17, "17"},
                                                          {99, "99"}, {100, "100"}, {-5, "0-5"}};
  // Values 0 to 99 are padded to two characters; 100 gives three and -5 gives "0-5", which is why
  // export refuses such values.
  for (const auto& [value, expected] : numbers) EXPECT_EQ(TwoDigits(value), expected) << value;

  // PadName18 counts bytes: it pads with spaces to 18, cuts 19 bytes down to 18, and takes the
  // Windows byte 0xE4 as one.
  const std::pair<std::string, std::string> names[] = {
      {"", std::string(18, ' ')},
      {"a#b", "a#b" + std::string(15, ' ')},
      {"exactly18 bytes..!", "exactly18 bytes..!"},
      {"nineteen bytes long", "nineteen bytes lon"},
      {" \xE4 ", " \xE4 " + std::string(15, ' ')},
  };
  for (const auto& [name, expected] : names) EXPECT_EQ(PadName18(name), expected) << name;
}

TEST(ExchangeFormatTest, ChosenNameBecomesAnExchangeFileName) {
  struct Case {
    std::string chosen, expected;
  };
#ifdef _WIN32
  const Case cases[] = {
      {"C:\\Games\\mine.kjz", "C:\\Games\\MINE.KJZ"},
      {"C:\\Games\\mine", "C:\\Games\\MINE.KJZ"},
      {"C:\\Games\\mine.txt", "C:\\Games\\MINE.TXT.KJZ"},
      {"C:\\Games\\MINE.KJZ", "C:\\Games\\MINE.KJZ"},
      {"Z:\\tmp/Mixed\\Loadouts/mine", "Z:\\tmp/Mixed\\Loadouts/MINE.KJZ"},
      {"C:mine", "C:MINE.KJZ"},
      {"", ""},
  };
#else
  const Case cases[] = {
      {"/home/Max/Loadouts/mine.kjz", "/home/Max/Loadouts/MINE.KJZ"},
      {"/home/Max/Loadouts/mine", "/home/Max/Loadouts/MINE.KJZ"},
      {"/home/Max/Loadouts/mine.txt", "/home/Max/Loadouts/MINE.TXT.KJZ"},
      {"/home/Max/Loadouts/MINE.KJZ", "/home/Max/Loadouts/MINE.KJZ"},
      {"/home/Max/Jäger.kjz", "/home/Max/JäGER.KJZ"},  // only ASCII letters change in UTF-8
      {"relative.Kjz", "RELATIVE.KJZ"},
      {"", ""},
  };
#endif
  // Only the last part of the path changes: its ASCII letters are upper-cased and ".KJZ" is added
  // unless it already ends so; any other extension stays ("mine.txt" gives "MINE.TXT.KJZ"). An
  // empty answer stays empty.
  for (const Case& c : cases) EXPECT_EQ(ExchangeFileName(c.chosen), c.expected) << c.chosen;
}

TEST_F(ExchangeTest, TheFileDialogAsksInTheCurrentLanguage) {
  // Both dialogs are cancelled, so only the requests they made are looked at.
  platform.pickAnswers = {"", ""};
  for (LangIndex lang : {LangEnglish, LangGerman}) {
    state.Lang = lang;
    shown.take(ImportExchangeFile(state, platform));
  }

  ASSERT_EQ(platform.pickRequests.size(), 2u);
  const auto& en = platform.pickRequests[0];
  const auto& de = platform.pickRequests[1];
  EXPECT_EQ(en.title, "Select a File");
  EXPECT_EQ(de.title, "Bitte eine Datei wählen");
  ASSERT_EQ(en.filters.size(), 2u);
  ASSERT_EQ(de.filters.size(), 2u);
  EXPECT_EQ(en.filters[0].label, "QZW-Kitsmith Files (*.KJZ)");
  EXPECT_EQ(en.filters[0].pattern, "*.KJZ");
  EXPECT_EQ(en.filters[1].label, "All Files (*.*)");
  EXPECT_EQ(en.filters[1].pattern, "*.*");
  EXPECT_EQ(de.filters[0].label, "QZW-Kitsmith Dateien (*.KJZ)");
  EXPECT_EQ(de.filters[1].label, "Alle Dateien (*.*)");
  EXPECT_EQ(en.initialFolder, dir.file(""));
}

TEST_F(ExchangeTest, ExportWritesHeaderAndFixedWidthLines) {
  state.Favs = AllKinds();
  platform.pickAnswers = {dir.file("mine.kjz")};
  shown.take(ExportExchangeFile(state, platform));
  const std::string path = kjz("mine.kjz");
  // Compared byte for byte with the checked-in file, so the header, the padding and the CRLFs all
  // count.
  EXPECT_EQ(ReadAll(path), ReadAll(KITSMITH_TEST_DATA "/store/all_kinds.KJZ"));
  EXPECT_EQ(shown.notices, std::vector<std::string>{notice(Msg::FileExported, path)});
  EXPECT_EQ(state.Favs, AllKinds());
}

TEST_F(ExchangeTest, RoundTripKeepsWhatTheFileCannotHold) {
  state.Lang = LangGerman;
  state.Favs = AllKinds();
  // "round" is written as ROUND.KJZ; the import is then answered with that upper-cased name.
  platform.pickAnswers = {dir.file("round"), dir.file("ROUND.KJZ")};
  shown.take(ExportExchangeFile(state, platform));
  EXPECT_EQ(platform.saveDialogs, 1) << "the export names a file to write";

  // Every field gets a value no favourite in AllKinds has, so any field the file does not carry
  // shows up as kept.
  FavTable before{};
  for (auto& f : before) f = Fav(2, {9, 9, 9, 6, 7}).pack(9).gren(9).name("old");
  for (auto& f : before) f.LoadoutText = "loadout";
  state.Favs = before;
  shown.notices.clear();
  shown.take(ImportExchangeFile(state, platform));
  EXPECT_EQ(platform.saveDialogs, 1) << "the import opens one";

  FavTable expected = AllKinds();
  for (auto& f : expected) f.LoadoutText = "loadout";
  expected[0].Weapon[3] = 6;  // a Scout's fourth and fifth slot are not in the file
  expected[0].Weapon[4] = 7;
  // Blanks around a name are dropped on import.
  expected[1].Name = "blanks around";
  expected[1].Weapon[4] = 7;                         // nor an Assault's fifth
  expected[2].Name = "A name longer than eighteen";  // the line's last field, written whole
  // A favourite without armour travels as the format's empty favourite, which leaves the receiving
  // favourite as it is: read back as a Juggernaut it would reach the game as one.
  expected[3] = before[3];
  // Favourites 5 on are value-initialised in AllKinds and, like favourite 3, come back as `before`
  // held them.
  for (int i = 5; i < FavCount; ++i)
    expected[static_cast<std::size_t>(i)] = before[static_cast<std::size_t>(i)];
  EXPECT_EQ(state.Favs, expected);
  // German text, as state.Lang is German, and the path is the upper-cased file name.
  EXPECT_EQ(shown.notices, (std::vector<std::string>{"Erfolgreich importiert aus \r\n" + kjz("round")}));
  EXPECT_TRUE(shown.lastOk) << "the window shows the table anew";
}

TEST_F(ExchangeTest, ImportReadsEachLineByPosition) {
  const FavRecord old = Fav(2, {9, 9, 9, 6, 7}).pack(9).gren(9).name("old");
  struct Case {
    const char* what;
    std::string line;
    FavRecord expected;
  };
  const Case cases[] = {
      {"kind 07 reads five slots", "07#01#02#03#04#05#06#07#Seven",
       Fav(7, {3, 4, 5, 6, 7}).pack(1).gren(2).name("Seven")},
      {"weapon 99", "01#05#03#99#99#99#Scout", Fav(1, {99, 99, 99, 6, 7}).pack(5).gren(3).name("Scout")},
      {"assault keeps slot 5, name trimmed", "02#01#01#01#02#03#04#   Ass   ",
       Fav(2, {1, 2, 3, 4, 7}).pack(1).gren(1).name("Ass")},
      {"missing fields read 0", "01#05", Fav(1, {0, 0, 0, 6, 7}).pack(5)},
      {"empty line", "", Fav(0, {0, 0, 0, 0, 0})},
      {"fields without numbers", "xx#  #- #ab#1x#+2#??#-9#n", Fav(0, {0, 1, 2, 0, -9}).name("n")},
      {"hashes not looked at", "01X12Y03Z04.05-06!a#b", Fav(1, {4, 5, 6, 6, 7}).pack(12).gren(3).name("a#b")},
      {"binary bytes kept", "03#01#01#01#01#01#01#01#\x00\xFF\x01\n\x7F"s,
       Fav(3, {1, 1, 1, 1, 1}).pack(1).gren(1).name("\x00\xFF\x01\n\x7F"s)},
      {"a line of nearly 1 MB", "03#01#02#03#04#05#06#07#" + std::string(ToolFileReadCap - 4096, 'x'),
       Fav(3, {3, 4, 5, 6, 7}).pack(1).gren(2).name(std::string(ToolFileReadCap - 4096, 'x'))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = kjz("CASE.KJZ");
    WriteAll(path, ExchangeFile({c.line}));
    // Filled with `old` so that the slots a kind does not read keep old's 6 and 7: a Scout (01)
    // reads three slots, an Assault (02) four, and others five.
    state.Favs.fill(old);
    test::ShownNotices win;
    platform.pickAnswers = {path};
    win.take(ImportExchangeFile(state, platform));
    EXPECT_EQ(state.Favs[0], c.expected);
    // Favourite 1 comes from the filler line of ExchangeFile.
    EXPECT_EQ(state.Favs[1], Fav(3, {0, 0, 0, 0, 0}));
    EXPECT_EQ(win.notices, (std::vector<std::string>{notice(Msg::FileImported, path)}));
    EXPECT_TRUE(win.lastOk);
  }
}

TEST_F(ExchangeTest, ShortOrStrangeFilesStopWithTheErrorNotice) {
  const FavRecord old = Fav(2, {9, 9, 9, 6, 7}).pack(9).gren(9).name("old");
  const FavRecord zero = Fav(3, {0, 0, 0, 0, 0});
  // Every byte value but CR, repeated to nearly the most an exchange file may hold: one line of
  // binary data.
  std::string block;
  // CR is swapped for LF, because LF alone does not end a line (see "LF-only file"), so the block
  // stays on one line.
  for (int b = 0; b < 256; ++b) block += b == '\r' ? '\n' : static_cast<char>(b);
  std::string nearlyTheCap;
  while (nearlyTheCap.size() + block.size() <= ToolFileReadCap - 4096) nearlyTheCap += block;
  const std::string good = ExchangeFile({});

  struct Case {
    const char* what;
    std::string bytes;
    int replaced;     // 20 for a good file; a failed import changes no favourite
    const char* why;  // the description after the path; nullptr for a good file
    FavRecord read;   // what the replaced favourites hold
  };
  // The header's wording is not checked: 24 bare CRs pass as four header lines and twenty empty
  // favourites. Padding `good` with CRs to ToolFileReadCap + 1 bytes makes it fail on size before
  // any line is read.
  const Case cases[] = {
      {"23 lines", ExchangeFile({}, 19), 0, ": ends before line 24; no favourite changed", zero},
      {"empty file", "", 0, ": ends before line 1 of the header; no favourite read", zero},
      {"header only", Header, 0, ": ends before line 5; no favourite changed", zero},
      {"LF-only file", "[QZW]\nx\ny\n\n03#01\n", 0, ": ends before line 2 of the header; no favourite read",
       zero},
      {"nearly 1 MB without a CR", nearlyTheCap, 0, ": ends before line 2 of the header; no favourite read",
       zero},
      {"CR-only file", std::string(24, '\r'), 20, nullptr, Fav(0, {0, 0, 0, 0, 0})},
      {"nearly 1 MB after the twenty lines", good + nearlyTheCap, 20, nullptr, zero},
      // A good file padded one byte past the cap is not read at all.
      {"one byte over the cap", good + std::string(ToolFileReadCap + 1 - good.size(), '\r'), 0,
       "\r\nThe file is too large.", zero},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = kjz("CASE.KJZ");
    WriteAll(path, c.bytes);
    state.Favs.fill(old);
    test::ShownNotices win;
    platform.pickAnswers = {path};
    win.take(ImportExchangeFile(state, platform));
    for (int i = 0; i < FavCount; ++i) {
      EXPECT_EQ(state.Favs[static_cast<std::size_t>(i)], i < c.replaced ? c.read : old) << "favourite " << i;
    }
    if (c.why) {
      EXPECT_EQ(win.notices, std::vector<std::string>{notice(Msg::FileFailed, path + c.why)});
      EXPECT_FALSE(win.lastOk) << "no list refresh after a failed import";
    } else {
      EXPECT_EQ(win.notices, (std::vector<std::string>{notice(Msg::FileImported, path)}));
      EXPECT_TRUE(win.lastOk);
    }
    // The file's bytes are compared after every case, successful or failed.
    EXPECT_EQ(ReadAll(path), c.bytes) << "an import never writes";
  }
}

TEST_F(ExchangeTest, CancelDoesNothing) {
  state.Favs = AllKinds();
  const auto cwd = std::filesystem::current_path();
  // With the working folder set to `dir`, a ".KJZ" written from an empty answer would land there
  // and fail the is_empty check.
  std::filesystem::current_path(ToFsPath(dir.path()));
  platform.pickAnswers = {"", ""};
  shown.take(ExportExchangeFile(state, platform));
  shown.take(ImportExchangeFile(state, platform));
  // Restored before the checks, so that later tests do not run in `dir`.
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(shown.notices.empty());
  EXPECT_FALSE(shown.lastOk);
  EXPECT_EQ(state.Favs, AllKinds());
  // Two dialogs and nothing else in the log: no read, write or notice follows a cancel.
  EXPECT_EQ(platform.log, (std::vector<std::string>{"pick Select a File", "pick Select a File"}));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no \".KJZ\" written anywhere";
}

TEST_F(ExchangeTest, PosixOnly_ImportReadsTheFileAsChosenWhenTheUpperCasedOneIsMissing) {
#ifdef _WIN32
  GTEST_SKIP() << "file names ignore case here";
#else
  // Only the lower-case name exists, so the upper-cased MINE.KJZ is missing and the import falls
  // back to the name as chosen.
  const std::string lower = dir.file("mine.kjz");
  WriteAll(lower, ExchangeFile({"01#05#03#01#02#03#lower"}));
  platform.pickAnswers = {lower, lower};
  shown.take(ImportExchangeFile(state, platform));
  EXPECT_EQ(state.Favs[0].Name, "lower");
  EXPECT_EQ(shown.notices.back(), notice(Msg::FileImported, lower));

  // With both there, the exchange file name wins.
  WriteAll(dir.file("MINE.KJZ"), ExchangeFile({"01#05#03#01#02#03#upper"}));
  shown.take(ImportExchangeFile(state, platform));
  EXPECT_EQ(state.Favs[0].Name, "upper");
  EXPECT_EQ(shown.notices.back(), notice(Msg::FileImported, dir.file("MINE.KJZ")));
#endif
}

TEST_F(ExchangeTest, MissingFileIsAnErrorAndChangesNothing) {
  state.Favs = AllKinds();
  platform.pickAnswers = {dir.file("nothing")};
  shown.take(ImportExchangeFile(state, platform));
  EXPECT_EQ(state.Favs, AllKinds());
  // The path in the notice is the upper-cased name, with the reason on its own line.
  EXPECT_EQ(shown.notices,
            std::vector<std::string>{
                notice(Msg::FileFailed, kjz("nothing") + "\r\nThe file or its folder does not exist.")});
}

TEST_F(ExchangeTest, FailedExportKeepsTheOldFile) {
  const std::string path = kjz("OLD.KJZ");
  const std::string previous = ExchangeFile({"01#05#03#01#02#03#previous"});
  state.Favs = AllKinds();
  // One fault for each step of the write: open, after 200 bytes, sync, and the final replace; each
  // must fire exactly once.
  const WriteFault faults[] = {
      {WriteFault::At::Open},
      {WriteFault::At::AfterBytes, 200},
      {WriteFault::At::Sync},
      {WriteFault::At::Replace},
  };
  for (const WriteFault& fault : faults) {
    SCOPED_TRACE(static_cast<int>(fault.at));
    // Restored each round, so every fault is checked against the same previous content.
    WriteAll(path, previous);
    test::ShownNotices win;
    platform.pickAnswers = {path};
    {
      WriteFaultScope scope(fault);
      win.take(ExportExchangeFile(state, platform));
      EXPECT_EQ(scope.fired(), 1);
    }
    EXPECT_EQ(ReadAll(path), previous);
    ASSERT_EQ(win.notices.size(), 1u);
    const std::string head = text(Msg::FileFailed) + "\r\n";
    ASSERT_EQ(win.notices[0].rfind(head, 0), 0u) << win.notices[0];
    // The file, then why: the injected error is a full disk.
    EXPECT_EQ(win.notices[0].substr(head.size()), path + "\r\nThe disk is full.");
    // Only OLD.KJZ stays in `dir`, with no temporary file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no sibling left";
  }
}

TEST_F(ExchangeTest, ExportRefusesValuesThatWouldShiftTheLine) {
  const std::string path = kjz("OLD.KJZ");
  struct Case {
    const char* what;
    FavRecord fav;
    const char* why;  // nullptr: exported
  };
  // Values outside 0 to 99 and line breaks in the name would shift or split the line. Favourite 3
  // is Favs[2], since the notices count from one. A Scout's fourth and fifth slots are not
  // written, so 500 and -3 there pass. A CR past byte 18 is still refused, because the whole name
  // is checked.
  const Case cases[] = {
      {"pack 100", Fav(1, {0, 0, 0, 0, 0}).pack(100).name("x"),
       "favourite 3: pack 100 does not fit a two-digit field"},
      {"negative grenade", Fav(2, {0, 0, 0, 0, 0}).gren(-1).name("x"),
       "favourite 3: grenade -1 does not fit a two-digit field"},
      {"carried slot", Fav(3, {0, 0, 0, 0, 500}).name("x"),
       "favourite 3: weapon slot 5 500 does not fit a two-digit field"},
      {"CR in the name", Fav(3, {0, 0, 0, 0, 0}).name("a\rb"), "favourite 3: the name holds a line break"},
      {"odd slot a Scout does not carry", Fav(1, {0, 0, 0, 500, -3}).name("x"), nullptr},
      {"CR beyond 18 bytes", Fav(3, {0, 0, 0, 0, 0}).name(std::string(18, 'n') + "\r"),
       "favourite 3: the name holds a line break"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(path, "previous");
    state.Favs = AllKinds();
    state.Favs[2] = c.fav;
    test::ShownNotices win;
    platform.pickAnswers = {path};
    win.take(ExportExchangeFile(state, platform));
    ASSERT_EQ(win.notices.size(), 1u);
    if (c.why) {
      EXPECT_EQ(win.notices[0], notice(Msg::FileFailed, path + ": not written, " + c.why));
      EXPECT_EQ(ReadAll(path), "previous");
    } else {
      EXPECT_EQ(win.notices[0], notice(Msg::FileExported, path));
      EXPECT_NE(ReadAll(path), "previous");
    }
  }
}

}  // namespace
}  // namespace ks

namespace ks {
namespace {

// Kept work holds a favourite kept as read as the empty favourite with its name: taking the work
// back restores a new name and leaves the loadout as the game has it, still marked.
TEST_F(ExchangeTest, KeptWorkBringsBackTheNameOfAFavouriteKeptAsRead) {
  // A favourite kept as read: armour 0 with the game's own loadout text and marked as holding
  // unknown items.
  FavRecord mod = Fav(0, {0, 0, 0, 0, 0}).gren(1).name("Purebuilder");
  mod.LoadoutText = R"(armor\tPurebuild\tgrenade\tGrenade)";
  state.Favs = AllKinds();
  state.Favs[6] = mod;
  state.FavUnknownItems[6] = true;
  // asRead and `imported` hold the table as loaded, before the rename below.
  state.asRead = state.Favs;
  const AppState imported = state;
  state.Favs[6].Name = "Renamed mod";
  state.markChanged(6);
  ASSERT_TRUE(KeepWork(state, platform));
  // The kept line is the empty favourite's zero fields followed by the new name.
  EXPECT_NE(ReadAll(UnexportedPath(platform)).find("\r\n00#00#00#00#00#00#00#00#Renamed mod"),
            std::string::npos);

  // Back to the table as loaded, so the name can only come from the kept work.
  state = imported;
  const KeptWork kept = ReadKeptWork(UnexportedPath(platform), state.Lang);
  ASSERT_TRUE(TakeBackKeptWork(kept, UnexportedPath(platform), state).ok);
  FavRecord want = mod;
  want.Name = "Renamed mod";
  EXPECT_EQ(state.Favs[6], want);
  EXPECT_TRUE(state.showsUnknownMark(6));
  for (int i = 0; i < FavCount; ++i) {
    // Only favourite 6 is marked changed after taking the work back.
    EXPECT_EQ(state.FavChanged[static_cast<std::size_t>(i)], i == 6) << i;
  }
}

}  // namespace
}  // namespace ks
