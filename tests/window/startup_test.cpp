/*
 * Tests the window's start-up in Editor::Form_Load. This covers reading and rewriting the settings
 * file that holds the language and the game folder, asking for the folder when it cannot be used,
 * and importing favourite 0 and showing it, plus later language switches. StartupTest builds on
 * SampleWindow, which supplies the fake platform, the game and program folders, the settings and
 * prefs files and the notices seen so far. Tests that need an independent start make their own
 * AppState, FakePlatform and Editor. Write failures come from WriteFaultScope, and each test
 * checks the notices, the bytes left in the settings file and the controls' state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/language.h"
#include "app/links.h"
#include "app/settings.h"
#include "misc/file_exists.h"
#include "misc/paths.h"
#include "misc/text_file.h"
#include "model/messages.h"
#include "model/names.h"
#include "support/fake_platform.h"
#include "support/sample_window.h"
#include "support/settings_file.h"
#include "support/temp_dir.h"
#include "window/editor.h"

namespace ks::window {
namespace {

using test::ReadAll;
using test::SettingsFileBytes;
using test::WriteAll;

// A one-character string holding the platform's separator. Start-up appends it to the stored game
// folder when it is missing.
const std::string Sep(1, NativeSeparator);

std::string Say(Msg id, LangIndex lang) { return std::string(Text(id, lang)); }

// Every text the window shows, by control: caption, tooltip and list items.
using TextSnapshot = std::map<std::string, std::vector<std::string>>;
// The list items and the selected index are added as text, so comparing two snapshots also catches
// a changed selection or list content.
TextSnapshot Texts(const MainForm& f) {
  TextSnapshot s;
  for (const Control* c : f.controls()) {
    std::vector<std::string> texts{c->caption, c->tooltip};
    if (auto* list = dynamic_cast<const ListControl*>(c)) {
      texts.insert(texts.end(), list->items.begin(), list->items.end());
      texts.push_back(std::to_string(list->value()));
    }
    s[c->name()] = texts;
  }
  return s;
}

class StartupTest : public ::testing::Test, protected test::SampleWindow {
 protected:
  // More OK presses than any start-up needs: the player answers every notice that comes.
  static constexpr int AllNotices = 12;

  // Up to AllNotices notices are answered with OK before Form_Load runs, so start-up never blocks
  // on a notice.
  void launch() {
    pressOkOnNotices(AllNotices);
    editor.Form_Load();
  }
  // This is the state every successful start must leave. Favourite 0 is selected and shown, 20
  // favourites are listed, both languages are offered with state.Lang selected, the editing
  // controls are enabled, there are 18 pack and 6 grenade entries, and the palette picture size is
  // set.
  void expectFavouriteZeroShown() {
    EXPECT_TRUE(editor.FavSelected);
    EXPECT_EQ(state.CurrentFav, 0);
    EXPECT_EQ(f.lstFav.items.size(), 20u);
    EXPECT_EQ(f.lstFav.value(), 0);
    EXPECT_TRUE(f.imgAbout.enabled);
    EXPECT_EQ(f.cmbLang.items, (std::vector<std::string>{"ENGLISH", "DEUTSCH"}));
    EXPECT_EQ(f.cmbLang.value(), state.Lang);
    const Control* live[] = {&f.cmbLang, &f.lstFav,  &f.cmdImport, &f.cmdExport,  &f.cmbPack,
                             &f.cmbGren, &f.txtName, &f.picArmor,  &f.cmdSavePre, &f.cmdLoadPre};
    for (const Control* c : live) EXPECT_TRUE(c->enabled) << c->name();
    EXPECT_EQ(f.txtName.text(), ShownName(state.Favs[0].Name));
    EXPECT_EQ(f.cmbPack.value(), state.Favs[0].Pack);
    EXPECT_EQ(f.cmbGren.value(), state.Favs[0].Gren);
    EXPECT_EQ(f.cmbPack.items.size(), 18u);
    EXPECT_EQ(f.cmbGren.items.size(), 6u);
    EXPECT_EQ(editor.PalettePicWidth, 1830);
    EXPECT_EQ(editor.PalettePicHeight, 1200);
    EXPECT_TRUE(f.shown);
    EXPECT_FALSE(f.frmNotice.visible);
  }
};

TEST_F(StartupTest, FirstStartAsksForTheFolderAndStoresItWithTheSeparator) {
  platform.browseAnswers = {game};
  platform.tppX = 12.4;
  // Fractional twips per pixel are rounded to the nearest whole number: 12.4 becomes 12 and 15.6
  // becomes 16.
  platform.tppY = 15.6;
  launch();
  EXPECT_EQ(notices, std::vector<std::string>{Say(Msg::FirstStart, LangEnglish)});
  // The events are handled once before anything is asked.
  ASSERT_GE(platform.log.size(), 2u);
  EXPECT_EQ(platform.log[0], "pump");
  EXPECT_EQ(platform.count("browse " + std::string(BrowseTitle)), 1);
  // The first start stores English ("E") and the chosen folder with a separator appended.
  EXPECT_EQ(ReadAll(settings()), SettingsFileBytes("E", game + Sep));
  EXPECT_EQ(state.GamePath, game + Sep);
  expectFavouriteZeroShown();
  EXPECT_EQ(editor.TwipsPerPixelX, 12);
  EXPECT_EQ(editor.TwipsPerPixelY, 16);
  EXPECT_EQ(f.cmdSavePre.caption, "SAVE PRESET");
  EXPECT_EQ(f.lblArmour.caption, std::string(lang::ArmourLabel(state.Favs[0].Armor)->english));
}

TEST_F(StartupTest, StoredSettingsCases) {
  struct Case {
    std::string name;
    std::string file;  // "{game}" stands for the game folder, "{moved}" for one without the game
    std::vector<std::string> notices;
    int browses;
    LangIndex lang;
    std::string fileAfter;
  };
  const std::string moved = games.file("Moved");
  // The moved folder exists but holds no game, so it fails the check just like a missing folder.
  std::filesystem::create_directories(ToFsPath(moved));
  // Wherever the folder has to be asked for again, the language ends up English, after any notice
  // shown in the stored German. Keys that differ in case or begin with a blank are not read, so
  // that case stays English. A cancelled browse repeats the notice and the question. With two
  // folder lines, the game's folder is stored and nothing is asked.
  const std::vector<Case> cases = {
      {"german, no trailing separator",
       SettingsFileBytes("D", game),
       {},
       0,
       LangGerman,
       SettingsFileBytes("D", game + Sep)},
      {"german, folder lost the game",
       SettingsFileBytes("D", moved),
       {FolderNotFoundNotice(LangGerman)},
       1,
       LangEnglish,
       SettingsFileBytes("E", game + Sep)},
      {"cancel, then the folder",
       SettingsFileBytes("E", moved),
       {FolderNotFoundNotice(LangEnglish), FolderNotFoundNotice(LangEnglish)},
       2,
       LangEnglish,
       SettingsFileBytes("E", game + Sep)},
      {"two folder lines",
       "Lang=D\r\nTribes2=" + moved + "\r\nTribes2=" + game + "\r\n",
       {},
       0,
       LangGerman,
       SettingsFileBytes("D", game + Sep)},
      {"no folder line",
       "Lang=D\r\n",
       {FolderNotFoundNotice(LangGerman)},
       1,
       LangEnglish,
       SettingsFileBytes("E", game + Sep)},
      {"keys differing in case or with a blank",
       "lang=D\r\n Lang=D\r\nTribes2=" + game + "\r\n",
       {},
       0,
       LangEnglish,
       SettingsFileBytes("E", game + Sep)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppState fresh;
    test::FakePlatform p{program.path()};
    Editor e{fresh, p};
    std::vector<std::string> seen;
    // Five answers are queued, more than any case shows.
    for (int i = 0; i < 5; ++i) {
      p.actions.push_back([&] {
        seen.push_back(e.form().lblNotice.caption);
        e.form().cmdNoticeOK.click();
      });
    }
    // The two-browse case first answers with an empty string, a cancel, and then with the game
    // folder.
    p.browseAnswers = c.browses == 2 ? std::deque<std::string>{"", game} : std::deque<std::string>{game};
    WriteAll(settings(), c.file);
    e.Form_Load();
    EXPECT_EQ(seen, c.notices);
    EXPECT_EQ(p.count("browse " + std::string(BrowseTitle)), c.browses);
    EXPECT_EQ(fresh.Lang, c.lang);
    EXPECT_EQ(fresh.GamePath, game + Sep);
    // Every case rewrites the file with the language code and the folder ending in the separator.
    EXPECT_EQ(ReadAll(settings()), c.fileAfter);
    EXPECT_TRUE(e.FavSelected);
    EXPECT_EQ(e.form().cmdLoadPre.caption, c.lang == LangGerman ? "MUSTER LADEN" : "LOAD PRESET");
    EXPECT_EQ(e.form().lblArmour.caption,
              std::string(lang::Pick(*lang::ArmourLabel(fresh.Favs[0].Armor), c.lang)));
  }
}

// An installed copy: every file of the tool's own goes to the tool's folder, none beside the program,
// and the second start finds the settings the first one stored.
TEST_F(StartupTest, InstalledCopyKeepsItsFilesInTheToolsFolderAcrossStarts) {
  test::TempDir user;
  platform.tool = user.path();
  platform.browseAnswers = {game};
  launch();
  EXPECT_EQ(notices, std::vector<std::string>{Say(Msg::FirstStart, LangEnglish)});
  // The settings go to the tool's folder under the name kitsmith.dat.
  EXPECT_EQ(ReadAll(user.file("kitsmith.dat")), SettingsFileBytes("E", game + Sep));

  AppState again;
  test::FakePlatform second{program.path()};
  second.tool = user.path();
  test::TempDir documents;
  second.documents = documents.path();
  Editor e{again, second};
  e.Form_Load();
  EXPECT_EQ(second.count("browse " + std::string(BrowseTitle)), 0);
  EXPECT_EQ(again.GamePath, game + Sep);

  const std::string before = ReadAll(prefs);
  // Four OK answers are queued for the notices that saving the preset and exporting may show.
  for (int i = 0; i < 4; ++i) second.actions.push_back([&] { e.form().cmdNoticeOK.click(); });
  e.cmdSavePre_Click();
  e.cmdExport_Click();
  second.pickAnswers = {""};
  e.cmdExpFile_Click();
  // The preset and the prefs backup both land in the tool's folder, the backup holding the prefs
  // bytes from before the export.
  EXPECT_TRUE(FileExists(user.file("preset.dat")));
  EXPECT_EQ(ReadAll(user.file("ClientPrefs_BACKUP.cs")), before);
  ASSERT_EQ(second.pickRequests.size(), 1u);
  // Not the hidden per-user folder: the player's documents.
  EXPECT_EQ(second.pickRequests[0].initialFolder, documents.path() + Sep);
  EXPECT_TRUE(std::filesystem::is_empty(ToFsPath(program.path())));
}

TEST_F(StartupTest, EmptySettingsFileLooksInTheCurrentFolderAndIsRewrittenWhole) {
  WriteAll(settings(), "");
  pressOkOnNotices(AllNotices);
  // An empty file gives neither a folder nor a question. The import then misses the game and its
  // notice ends the tool.
  EXPECT_THROW(editor.Form_Load(), test::QuitCalled);
  // No question from the settings step; the import does not find the game and ends the tool.
  EXPECT_EQ(notices, std::vector<std::string>{Say(Msg::GameFolderMissing, LangEnglish)});
  EXPECT_EQ(platform.count("browse " + std::string(BrowseTitle)), 0);
  // The rewritten file stores English with an empty folder.
  EXPECT_EQ(ReadAll(settings()), SettingsFileBytes("E", ""));
}

// Root is not kept out of a folder by its permission bits; a folder in the settings file's place
// refuses every write the same way for everybody.
TEST_F(StartupTest, FirstStartThatCannotWriteTellsOnceAndGoesOnWithTheChosenFolder) {
  // A directory in the settings file's place makes every write of it fail.
  std::filesystem::create_directories(ToFsPath(settings()));
  platform.browseAnswers = {game};
  launch();
  // The failure notice puts the message, the path and the reason each on its own line, joined by
  // CRLF.
  EXPECT_EQ(notices, (std::vector<std::string>{Say(Msg::FirstStart, LangEnglish),
                                               Say(Msg::SettingsNotWritten, LangEnglish) + "\r\n" +
                                                   settings() + "\r\nThis is not a regular file."}));
  EXPECT_EQ(state.GamePath, game + Sep);
  expectFavouriteZeroShown();
}

TEST_F(StartupTest, StoredSettingsThatCannotBeRewrittenTellEveryStartAndGoOn) {
  for (std::string_view lang : {"E", "D"}) {
    SCOPED_TRACE(lang);
    const std::string bytes = SettingsFileBytes(lang, game + Sep);
    WriteAll(settings(), bytes);
    AppState fresh;
    test::FakePlatform p{program.path()};
    Editor e{fresh, p};
    std::vector<std::string> seen;
    p.actions.push_back([&] {
      seen.push_back(e.form().lblNotice.caption);
      e.form().cmdNoticeOK.click();
    });
    {
      WriteFaultScope readOnly({WriteFault::At::Open, 0, 30, 0});
      e.Form_Load();
      // The fault fires once, so a start rewrites the settings file even when its bytes would be
      // unchanged.
      EXPECT_EQ(readOnly.fired(), 1);
    }
    // The notice comes in the stored language, which is read before the write is tried.
    EXPECT_EQ(seen, std::vector<std::string>{Say(Msg::SettingsNotWritten, fresh.Lang) + "\r\n" + settings() +
                                             "\r\n" + Say(Msg::ReasonNoPermission, fresh.Lang)});
    EXPECT_EQ(fresh.Lang, lang == "D" ? LangGerman : LangEnglish);
    EXPECT_EQ(ReadAll(settings()), bytes);
    EXPECT_TRUE(e.FavSelected);
  }
}

TEST_F(StartupTest, UnreadableFavouritesLeaveTheWindowOpenWithNothingSelected) {
  WriteAll(settings(), SettingsFileBytes("E", game + Sep));
  const std::string good = ReadAll(prefs);
  // A prefs file without any favourite line makes the import fail.
  WriteAll(prefs, "// not the game's favourites\r\n");
  launch();
  // The notice's first line, then the file (shortened to fit where it is long) and the reason.
  ASSERT_EQ(notices.size(), 1u);
  // Only the first line and the end are compared, because the path between them may be shortened.
  EXPECT_EQ(notices[0].substr(0, Say(Msg::ImportFailed, LangEnglish).size() + 2),
            Say(Msg::ImportFailed, LangEnglish) + "\r\n");
  EXPECT_TRUE(notices[0].ends_with("ClientPrefs.cs\r\n" + Say(Msg::ReasonNoPrefLine, LangEnglish)))
      << notices[0];
  EXPECT_FALSE(f.frmNotice.visible);
  EXPECT_FALSE(editor.FavSelected);
  EXPECT_TRUE(f.lstFav.items.empty());
  EXPECT_EQ(f.lstFav.value(), -1);
  EXPECT_FALSE(f.picPack.visible);
  EXPECT_EQ(f.picArmor.picture, Pic::No);
  for (int i = 0; i < WeaponPictureCount; ++i) EXPECT_EQ(f.picWeapon(i).picture, Pic::No);
  EXPECT_FALSE(f.cmbPack.enabled);
  EXPECT_FALSE(f.cmbGren.enabled);
  EXPECT_FALSE(f.txtName.enabled);
  EXPECT_TRUE(f.cmdImport.enabled);
  EXPECT_TRUE(f.cmdExport.enabled);
  EXPECT_TRUE(f.lstFav.enabled);

  // Export refuses the partial table and leaves the game's file as it is.
  EXPECT_FALSE(state.ImportSucceeded);
  const std::string broken = ReadAll(prefs);
  notices.clear();
  // Two answers are queued, though the export shows one notice.
  pressOkOnNotices(2);
  f.cmdExport.click();
  // The refused export leaves the broken prefs file byte for byte as it was.
  EXPECT_EQ(ReadAll(prefs), broken);
  EXPECT_EQ(notices, std::vector<std::string>{Say(Msg::ImportFailed, LangEnglish)});

  // The player repairs the file and imports again.
  WriteAll(prefs, good);
  f.cmdImport.click();
  EXPECT_EQ(f.lstFav.items.size(), 20u);
  EXPECT_TRUE(editor.FavSelected);
  EXPECT_TRUE(f.cmbPack.enabled);
  EXPECT_EQ(f.txtName.text(), ShownName(state.Favs[0].Name));
}

TEST_F(StartupTest, LanguageRoundTripRestoresEveryEnglishText) {
  WriteAll(settings(), SettingsFileBytes("E", game + Sep));
  launch();
  const TextSnapshot english = Texts(f);

  f.cmbLang.pick(LangGerman);
  EXPECT_EQ(state.Lang, LangGerman);
  // Choosing a language rewrites the settings file with that language's code.
  EXPECT_EQ(ReadAll(settings()), SettingsFileBytes("D", game + Sep));
  for (const auto& t : lang::WindowTexts()) {
    // Weapon and drop pictures have no single control of their own, so picWeapon(0) and picDrop(9)
    // stand in for their groups.
    const Control& c = t.control == "picWeapon" ? f.picWeapon(0)
                       : t.control == "picDrop" ? f.picDrop(9)
                                                : *f.find(std::string(t.control));
    // The favourite's pictures name their item before the hint.
    if (t.control == "picWeapon" || t.control == "picArmor")
      EXPECT_NE(c.tooltip.find(t.german), std::string::npos) << t.control << ": " << c.tooltip;
    else
      EXPECT_EQ(t.prop == lang::Prop::Caption ? c.caption : c.tooltip, t.german) << t.control;
  }
  EXPECT_EQ(f.cmbPack.items[5], "TARN-PACK");
  EXPECT_EQ(f.cmbGren.items[0], "-KEINE GRANATEN!-");
  EXPECT_EQ(f.lblArmour.caption, std::string(lang::ArmourLabel(state.Favs[0].Armor)->german));
  // The favourite is shown again, so both lists select its codes.
  EXPECT_EQ(f.cmbPack.value(), state.Favs[0].Pack);
  EXPECT_EQ(f.cmbGren.value(), state.Favs[0].Gren);

  f.cmbLang.pick(LangEnglish);
  // Switching back restores every caption, tooltip, list item and selection exactly as it was
  // after start-up.
  EXPECT_EQ(Texts(f), english);
  EXPECT_EQ(ReadAll(settings()), SettingsFileBytes("E", game + Sep));
  EXPECT_TRUE(notices.empty());
}

TEST_F(StartupTest, ApplyLanguageRefillsTheListsWithoutSelectionAndIgnoresUnknownLanguages) {
  WriteAll(settings(), SettingsFileBytes("E", game + Sep));
  launch();
  // Called twice, the lists are refilled rather than appended to, so they keep 18 and 6 entries,
  // and both come back with no selection.
  editor.ApplyLanguage();
  editor.ApplyLanguage();
  EXPECT_EQ(f.cmbPack.items.size(), 18u);
  EXPECT_EQ(f.cmbGren.items.size(), 6u);
  EXPECT_EQ(f.cmbPack.value(), -1);
  EXPECT_EQ(f.cmbGren.value(), -1);
  EXPECT_EQ(f.cmbPack.items[5], "CLOACK PACK");

  const TextSnapshot before = Texts(f);
  // A language index that matches no language leaves every text untouched.
  state.Lang = -1;
  editor.ApplyLanguage();
  EXPECT_EQ(Texts(f), before);
}

TEST_F(StartupTest, LanguageChangeThatCannotBeSavedTellsInTheNewLanguage) {
  WriteAll(settings(), SettingsFileBytes("E", game + Sep));
  launch();
  const std::string bytes = ReadAll(settings());
  pressOkOnNotices(1);
  {
    // The fault fires while the written settings are synced.
    WriteFaultScope full({WriteFault::At::Sync, 0, 28, 0});
    f.cmbLang.pick(LangGerman);
  }
  // The notice is in German, because the new language is applied before the save is tried.
  EXPECT_EQ(notices, std::vector<std::string>{Say(Msg::SettingsNotWritten, LangGerman) + "\r\n" + settings() +
                                              "\r\nDer Datenträger ist voll."});
  EXPECT_EQ(ReadAll(settings()), bytes);
  // The language stays German in state and window even though the file still holds the old bytes.
  EXPECT_EQ(state.Lang, LangGerman);
  EXPECT_EQ(f.cmdSavePre.caption, "MUSTER SPEICHERN");
  // The favourite is not shown again: the refilled lists keep no selection.
  EXPECT_EQ(f.cmbPack.value(), -1);
}

TEST(WindowDesign, ButtonsAndLabelsCarryTheirDesignCaptionsUntilTheLanguageIsApplied) {
  test::FakePlatform platform;
  AppState state;
  // The editor is built without Form_Load, so ApplyLanguage has not yet run.
  Editor editor{state, platform};
  const MainForm design;
  for (const auto& t : lang::WindowTexts()) {
    const std::string control(t.control);
    if (t.prop == lang::Prop::Caption) {
      // Each caption the language tables set still equals the one on a freshly built MainForm.
      EXPECT_EQ(editor.form().find(control)->caption, design.find(control)->caption) << control;
    }
  }
  // Both lists stay empty until the language fills them.
  EXPECT_TRUE(editor.form().cmbPack.items.empty());
  EXPECT_TRUE(editor.form().cmbGren.items.empty());
}

}  // namespace
}  // namespace ks::window
