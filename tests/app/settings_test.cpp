/*
 * Tests how the settings file in the program folder is read, completed and written. LoadSettings
 * takes the language and the game folder from it, shows a notice and opens the folder browser
 * whenever the folder is missing or lacks the game, and rewrites the file; SaveSettings writes it
 * on demand. A FakePlatform supplies scripted browse answers and logs each browse, temp folders
 * hold the program and the games, and WriteFaultScope makes writes fail at a chosen step. Further
 * tests cover the folder-not-found notice, single settings lines and where the browser opens.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "app/links.h"
#include "misc/file_exists.h"
#include "misc/paths.h"
#include "misc/text_file.h"
#include "model/messages.h"
#include "support/fake_platform.h"
#include "support/settings_file.h"
#include "support/shown_notices.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

using test::ReadAll;
using test::SettingsFileBytes;
using test::SettingsHeader;
using test::WriteAll;

// The notices, and the settings file's bytes at each, to see what each browser answer left behind.
class SnapshotNotices : public test::ShownNotices {
 public:
  explicit SnapshotNotices(std::string settings) : settings_(std::move(settings)) {}
  std::vector<std::string> filesAtNotice;
  void show(const std::string& text) override {
    // The base class stores the text first, so filesAtNotice lines up index by index with notices.
    ShownNotices::show(text);
    filesAtNotice.push_back(FileExists(settings_) ? ReadAll(settings_) : std::string("<none>"));
  }

 private:
  std::string settings_;
};

class LoadSettingsTest : public ::testing::Test {
 protected:
  test::TempDir program_;
  test::TempDir games_;
  test::FakePlatform platform_{program_.path()};
  AppState state_;
  SnapshotNotices shown_{program_.file("kitsmith.dat")};
  std::string game_ = games_.file("Tribes2");  // holds the game
  std::string moved_ = games_.file("Moved");   // exists, but without the game

  void SetUp() override {
    // Only game_ gets a prefs file under gamedata, and the tests expect it to be accepted. moved_
    // stays an empty folder and is treated as lost.
    WriteAll(JoinFile(game_, "gamedata/base/prefs/ClientPrefs.cs"), "$pref::FavNames0 = \"A\";\r\n");
    std::filesystem::create_directories(ToFsPath(moved_));
  }
  std::string settings() const { return program_.file("kitsmith.dat"); }
  bool settled_ = false;
  // The fourth argument, the install roots, is empty here. settled_ keeps whether the game folder
  // ended up known.
  void load() { settled_ = LoadSettings(state_, platform_, shown_.shower(), {}); }
  // The text the window shows for a message; the folder notice carries its second line.
  std::string notice(Msg id, LangIndex lang) const {
    return id == Msg::FolderNotFound ? FolderNotFoundNotice(lang) : std::string(Text(id, lang));
  }
};

TEST(FolderNotFoundNoticeTest, KeepsItsTextAndGivesAnExampleOfTheSystemItRunsOn) {
  struct Case {
    LangIndex lang;
    bool windows;
    const char* text;
  };
  const Case cases[] = {
      {LangEnglish, true,
       "TRIBES 2-Directory not found, please show it to me...\r\n"
       "(the folder that holds gamedata, e.g. C:\\Dynamix\\Tribes2)"},
      {LangGerman, true,
       "TRIBES 2-Verzeichnis nicht gefunden, bitte zeig es mir...\r\n"
       "(der Ordner, in dem gamedata liegt, z.B. C:\\Dynamix\\Tribes2)"},
      {LangEnglish, false,
       "TRIBES 2-Directory not found, please show it to me...\r\n"
       "(the folder that holds gamedata, e.g. ~/.wine/drive_c/Dynamix/Tribes2)"},
      {LangGerman, false,
       "TRIBES 2-Verzeichnis nicht gefunden, bitte zeig es mir...\r\n"
       "(der Ordner, in dem gamedata liegt, z.B. ~/.wine/drive_c/Dynamix/Tribes2)"},
  };
  // With the system given, the example path follows it. The one-argument form below must match the
  // system the tests were built for.
  for (const Case& c : cases) EXPECT_EQ(FolderNotFoundNotice(c.lang, c.windows), c.text) << c.windows;
#ifdef _WIN32
  EXPECT_EQ(FolderNotFoundNotice(LangEnglish), FolderNotFoundNotice(LangEnglish, true));
#else
  EXPECT_EQ(FolderNotFoundNotice(LangEnglish), FolderNotFoundNotice(LangEnglish, false));
#endif
}

TEST_F(LoadSettingsTest, FirstStartAsksAndStoresTheFolderAsChosen) {
  platform_.browseAnswers = {game_};
  load();
  // The question comes before anything is written, so no file exists yet at the notice.
  EXPECT_EQ(shown_.notices, std::vector<std::string>{notice(Msg::FirstStart, LangEnglish)});
  EXPECT_EQ(shown_.filesAtNotice, std::vector<std::string>{"<none>"});
  EXPECT_EQ(platform_.log, std::vector<std::string>{"browse Show me your TRIBES-2 ROOT(!)-directory !"});
  // The file stores the folder as chosen, while the state gets a separator appended.
  EXPECT_EQ(ReadAll(settings()), SettingsFileBytes("E", game_));
  EXPECT_EQ(state_.GamePath, game_ + NativeSeparator);
  EXPECT_EQ(state_.Lang, LangEnglish);
  EXPECT_TRUE(settled_);
}

TEST_F(LoadSettingsTest, CancelWritesAnEmptyFolderAndAsksAgain) {
  // The two empty answers stand for two cancels before the game folder is picked.
  platform_.browseAnswers = {"", "", game_};
  load();
  const std::string notFound = notice(Msg::FolderNotFound, LangEnglish);
  EXPECT_EQ(shown_.notices,
            (std::vector<std::string>{notice(Msg::FirstStart, LangEnglish), notFound, notFound}));
  // Each cancel left a file whose last line is only the key.
  EXPECT_EQ(shown_.filesAtNotice[1], SettingsFileBytes("E", ""));
  EXPECT_EQ(shown_.filesAtNotice[2], SettingsFileBytes("E", ""));
  // Three browses: one after the first-start notice and one after each not-found notice.
  EXPECT_EQ(platform_.count("browse Show me your TRIBES-2 ROOT(!)-directory !"), 3);
  EXPECT_EQ(ReadAll(settings()), SettingsFileBytes("E", game_));
  EXPECT_EQ(state_.GamePath, game_ + NativeSeparator);
  EXPECT_TRUE(settled_);
}

// Each case writes a settings file, loads it and checks the language, folder, notices, browses and
// the file afterwards. The browser always answers with the game folder.
TEST_F(LoadSettingsTest, StoredFileCases) {
  struct Case {
    std::string name;
    std::string file;
    LangIndex lang;        // after LoadSettings
    std::string gamePath;  // after LoadSettings
    std::vector<Msg> notices;
    int browses;
    bool settled;           // the game folder known
    std::string fileAfter;  // "" = unchanged
  };
  const std::string sep(1, NativeSeparator);
  // A folder that lost the game brings one not-found notice in the file's language and one browse,
  // and the file is rewritten in English with the chosen folder; the state ends English too. Keys
  // must match exactly, so lowercase, uppercase and indented language lines are ignored, and a
  // file with only a language line still browses. Only a wholly empty file ends with no notice and
  // no browse, and it leaves the folder unknown.
  const std::vector<Case> cases = {
      {"german, no trailing separator",
       SettingsFileBytes("D", game_),
       LangGerman,
       game_ + sep,
       {},
       0,
       true,
       ""},
      {"german, separator already there",
       SettingsFileBytes("D", game_ + sep),
       LangGerman,
       game_ + sep,
       {},
       0,
       true,
       ""},
      {"german, folder lost the game",
       SettingsFileBytes("D", moved_),
       LangEnglish,
       game_ + sep,
       {Msg::FolderNotFound},
       1,
       true,
       SettingsFileBytes("E", game_)},
      {"two folder lines: the later counts",
       SettingsHeader() + "Lang=D\r\nTribes2=" + moved_ + "\r\nTribes2=" + game_ + "\r\n",
       LangGerman,
       game_ + sep,
       {},
       0,
       true,
       ""},
      {"two folder lines: the later counts, also when lost",
       SettingsHeader() + "Tribes2=" + game_ + "\r\nTribes2=" + moved_ + "\r\n",
       LangEnglish,
       game_ + sep,
       {Msg::FolderNotFound},
       1,
       true,
       SettingsFileBytes("E", game_)},
      {"no folder line",
       "Lang=D\r\n",
       LangEnglish,
       game_ + sep,
       {Msg::FolderNotFound},
       1,
       true,
       SettingsFileBytes("E", game_)},
      {"keys are exact and case-sensitive",
       "lang=D\r\n Lang=D\r\nLANG=D\r\nTribes2=" + game_ + "\r\n",
       LangEnglish,
       game_ + sep,
       {},
       0,
       true,
       ""},
      {"last language wins, lines without LF",
       "Lang=D\rLang=E\rLang=D\rTribes2=" + game_,
       LangGerman,
       game_ + sep,
       {},
       0,
       true,
       ""},
      {"empty file ends quietly", "", LangEnglish, "", {}, 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Everything a case touches is reset first, so the state, notices, log and browse answers
    // never carry over.
    state_ = AppState{};
    shown_ = SnapshotNotices{settings()};
    platform_.log.clear();
    platform_.browseAnswers = {game_};
    WriteAll(settings(), c.file);
    load();
    EXPECT_EQ(state_.Lang, c.lang);
    EXPECT_EQ(state_.GamePath, c.gamePath);
    std::vector<std::string> expected;
    // The not-found notice speaks the language the file asked for.
    const LangIndex noticeLang = c.file.find("\nLang=D") != std::string::npos || c.file.starts_with("Lang=D")
                                     ? LangGerman
                                     : LangEnglish;
    // The expected notice language is German whenever a line begins with Lang=D, even where the
    // load ends in English.
    for (Msg m : c.notices) expected.push_back(notice(m, noticeLang));
    EXPECT_EQ(shown_.notices, expected);
    EXPECT_EQ(platform_.count("browse Show me your TRIBES-2 ROOT(!)-directory !"), c.browses);
    EXPECT_EQ(settled_, c.settled);
    EXPECT_EQ(ReadAll(settings()), c.fileAfter.empty() ? c.file : c.fileAfter);
  }
}

TEST(SettingsLine, FolderIsCutAt999Characters) {
  struct Case {
    std::string line;
    std::string gamePath;
  };
  // 1200 characters exceed the limit, so only the first 999 are kept.
  const std::string longPath(1200, 'x');
  // An empty value clears the folder. A line without = or with a lowercase key leaves it at keep.
  for (const Case& c : {Case{"Tribes2=", ""}, Case{"Tribes2=C:\\T2", "C:\\T2"},
                        Case{"Tribes2=" + longPath, longPath.substr(0, 999)}, Case{"Tribes2", "keep"},
                        Case{"tribes2=C:\\T2", "keep"}}) {
    AppState state;
    state.GamePath = "keep";
    ApplySettingsLine(c.line, state);
    EXPECT_EQ(state.GamePath, c.gamePath) << c.line.substr(0, 20);
  }
}

// Root cannot be kept out of a folder by its permission bits; the writer seam fails it instead.
TEST_F(LoadSettingsTest, FirstStartThatCannotWriteGoesOnWithTheChosenFolder) {
  platform_.browseAnswers = {game_};
  {
    // Writes fail only inside this block, and fired() shows that exactly one write was refused.
    WriteFaultScope readOnly({WriteFault::At::Open, 0, 30, 0});  // EROFS
    load();
    EXPECT_EQ(readOnly.fired(), 1);
  }
  EXPECT_FALSE(FileExists(settings()));
  // Only the question: the language list reports the file once, right after start-up.
  EXPECT_EQ(shown_.notices, std::vector<std::string>{notice(Msg::FirstStart, LangEnglish)});
  EXPECT_EQ(state_.GamePath, game_ + NativeSeparator);
  EXPECT_TRUE(settled_);
}

TEST_F(LoadSettingsTest, StoredFileThatCannotBeRewrittenKeepsItsBytesAndTheFolderIsStillChecked) {
  const std::string old = SettingsFileBytes("D", moved_);
  WriteAll(settings(), old);
  platform_.browseAnswers = {game_};
  {
    // This write breaks off partway, and the old file must still be there intact afterwards.
    WriteFaultScope full({WriteFault::At::AfterBytes, 10, 28, 0});
    load();
    EXPECT_EQ(full.fired(), 1);
  }
  EXPECT_EQ(ReadAll(settings()), old);
  // The chosen folder is checked and completed like any other, so the game's files are found.
  EXPECT_EQ(state_.GamePath, game_ + NativeSeparator);
  EXPECT_EQ(state_.Lang, LangEnglish);
  // The notice speaks the stored file's German, though the state ends English.
  EXPECT_EQ(shown_.notices, std::vector<std::string>{notice(Msg::FolderNotFound, LangGerman)});
  EXPECT_TRUE(settled_);
}

TEST_F(LoadSettingsTest, SaveSettingsWritesLanguageAndFolderOrReportsFailure) {
  state_.GamePath = game_ + NativeSeparator;
  state_.Lang = LangGerman;
  // A successful save writes the folder with its separator, as the state holds it.
  ASSERT_TRUE(SaveSettings(state_, platform_));
  EXPECT_EQ(ReadAll(settings()), SettingsFileBytes("D", game_ + NativeSeparator));
  state_.Lang = LangEnglish;
  {
    WriteFaultScope fault({WriteFault::At::Replace, 0, 13, 0});
    // A failing replace step makes SaveSettings return false and leaves the German file in place.
    EXPECT_FALSE(SaveSettings(state_, platform_));
  }
  EXPECT_EQ(ReadAll(settings()), SettingsFileBytes("D", game_ + NativeSeparator));
}

TEST(BrowseStart, ParentOfTheLastFolderThenUsualPlaces) {
  const std::string sep(1, NativeSeparator);
  const std::vector<std::string> roots = {"R1" + sep, "R2" + sep};
  // The last folder base/old/ offers its parent, base, first, then the usual install path under
  // the first root.
  const auto candidates = BrowseStartCandidates("base" + sep + "old" + sep, roots);
  ASSERT_FALSE(candidates.empty());
  EXPECT_EQ(candidates.front(), "base");
  EXPECT_EQ(candidates[1], "R1" + sep + "Dynamix" + sep + "Tribes2");
  // The root of the drive and an empty folder have no parent to offer.
  for (const std::string& none : {std::string(), sep}) {
    // Without a parent, the list starts at the first root's usual install path.
    const auto c = BrowseStartCandidates(none, roots);
    EXPECT_EQ(c.front(), roots[0] + "Dynamix" + sep + "Tribes2");
  }
  // No parent and no roots give no candidates.
  EXPECT_TRUE(BrowseStartCandidates(sep, {}).empty());

  const std::set<std::string> present = {"R2" + sep + "Games" + sep + "Tribes2", "R1" + sep + "Tribes2"};
  auto exists = [&](const std::string& p) { return present.count(p) > 0; };
  // FirstExisting returns the first candidate the predicate accepts. The install folder directly
  // under R1 comes before anything under R2, R2 alone yields its Games subfolder, and R3 yields
  // nothing.
  EXPECT_EQ(FirstExisting(BrowseStartCandidates(sep, roots), exists), "R1" + sep + "Tribes2");
  EXPECT_EQ(FirstExisting(BrowseStartCandidates(sep, {roots[1]}), exists),
            "R2" + sep + "Games" + sep + "Tribes2");
  EXPECT_EQ(FirstExisting(BrowseStartCandidates(sep, {"R3" + sep}), exists), "");
  // No install anywhere: the first root that exists, else the home folder.
  const std::set<std::string> bare = {"R2" + sep, "H"};
  auto bareExists = [&](const std::string& p) { return bare.count(p) > 0; };
  EXPECT_EQ(FirstExisting(BrowseStartCandidates(sep, roots, "H"), bareExists), "R2" + sep);
  EXPECT_EQ(FirstExisting(BrowseStartCandidates(sep, {"R3" + sep}, "H"), bareExists), "H");
}

#ifndef _WIN32
TEST(BrowseStart, FindsAnInstallInsideAWinePrefixWhateverItsSpelling) {
  test::TempDir home;
  // Three prefix folders are made: one with drive_c, one with an install in different letter case,
  // and one without drive_c, which InstallRoots leaves out.
  std::filesystem::create_directories(ToFsPath(home.path() + "/.wine/drive_c/windows"));
  std::filesystem::create_directories(ToFsPath(home.path() + "/.wine-t2/drive_c/DYNAMIX/TRIBES2/GameData"));
  std::filesystem::create_directories(ToFsPath(home.path() + "/.wine-empty"));  // no drive_c
  const auto roots = InstallRoots(home.path());
  EXPECT_EQ(roots,
            (std::vector<std::string>{home.path() + "/.wine/drive_c/", home.path() + "/.wine-t2/drive_c/"}));

  test::TempDir program;
  test::FakePlatform platform{program.path()};
  test::ShownNotices shown;
  AppState state;
  platform.browseAnswers = {home.path() + "/.wine-t2/drive_c/DYNAMIX/TRIBES2"};
  WriteAll(home.path() + "/.wine-t2/drive_c/DYNAMIX/TRIBES2/GameData/base/prefs/ClientPrefs.cs", "");
  // The install is accepted though its folder names are in upper case, and the browser opened at
  // the install found under the roots.
  EXPECT_TRUE(LoadSettings(state, platform, shown.shower(), roots));
  EXPECT_EQ(platform.browseStartFolders,
            std::vector<std::string>{home.path() + "/.wine-t2/drive_c/DYNAMIX/TRIBES2"});
}
#endif

TEST_F(LoadSettingsTest, BrowserReopensBesideTheFolderLastChosen) {
  WriteAll(settings(), SettingsFileBytes("E", moved_));
  platform_.browseAnswers = {game_};
  load();
  // The stored folder is lost, so the browser starts in its parent, the games folder.
  EXPECT_EQ(platform_.browseStartFolders, std::vector<std::string>{games_.path()});
}

}  // namespace
}  // namespace ks
