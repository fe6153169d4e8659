// Work the player has not exported is never lost in silence: the question before the tool ends or
// starts the game, and the work a forced end keeps for the next start.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "misc/paths.h"
#include "misc/text_file.h"
#include "model/messages.h"
#include "model/names.h"
#include "prefs/import_export.h"
#include "store/exchange.h"
#include "support/fake_platform.h"
#include "support/sample_game.h"
#include "support/temp_dir.h"
#include "window/editor.h"

namespace ks::window {
namespace {

namespace fs = std::filesystem;
using test::QuitCalled;

// Copies the message for id in the given language, English by default, into a std::string so it
// compares directly with captions.
std::string Say(Msg id, LangIndex lang = LangEnglish) { return std::string(Text(id, lang)); }
// Text before the first CR LF; with no CR LF, find gives npos and substr(0, npos) returns the
// whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find("\r\n")); }

// The tool started on the sample game, with the game's two programs beside it.
struct Session {
  // Declared first because members are built in declaration order and platform below takes
  // sample.program.path().
  test::SampleGame sample;
  AppState state;
  test::FakePlatform platform{sample.program.path()};
  // Built after state and platform, which it takes by reference.
  Editor editor{state, platform};
  // Binds to the editor's own form, so every control reached through f is the one the editor
  // drives.
  MainForm& f = editor.form();
  // The first line of every question and notice shown, in order.
  std::vector<std::string> shown;

  // Writes the settings and two stub executables for the game before Form_Load runs; the launch
  // test later removes one of the stubs to make a launch fail.
  Session() {
    test::WriteAll(sample.settings(), "Lang=E\r\nTribes2=" + sample.gamePath() + "\r\n");
    test::WriteAll(sample.game + "/gamedata/tribes2.exe", "MZ");
    test::WriteAll(sample.game + "/gamedata/sierraup.exe", "MZ");
    editor.Form_Load();
  }

  // Answers every question with `yes` or not, and confirms every notice.
  void answerWith(bool yes) {
    // Queues six actions for the fake platform to run one per wait. Each action presses Yes or No
    // on a visible question, or OK on a visible notice, and records the first line of what it saw.
    // When neither is visible it does nothing, so unused actions cost nothing; the longest
    // expected sequence here has two entries.
    for (int i = 0; i < 6; ++i) {
      platform.actions.push_back([this, yes] {
        if (f.frmAsk.visible) {
          shown.push_back(FirstLine(f.lblAsk.caption));
          (yes ? f.cmdAskYes : f.cmdAskNo).click();
        } else if (f.frmNotice.visible) {
          shown.push_back(FirstLine(f.lblNotice.caption));
          f.cmdNoticeOK.click();
        }
      });
    }
  }
  // True once the fake platform has logged a quit.
  bool ended() const { return platform.count("quit") > 0; }
  // Reads the game's prefs file afresh, so each call sees the latest export.
  std::string prefs() const { return test::ReadAll(sample.prefs); }
};

// Runs each of the four triggers against each of the five paths, with a fresh Session every time:
// twenty runs in all.
TEST(UnexportedWorkTest, EndingOrLaunchingAsksFirstOnlyWhenSomethingIsUnexported) {
  struct Trigger {
    const char* what;
    std::function<void(MainForm&)> act;
    bool launches;
  };
  const Trigger triggers[] = {
      {"close icon", [](MainForm& f) { f.imgEnd.click(); }, false},
      {"system close", [](MainForm& f) { f.onCloseRequest(); }, false},
      {"LAUNCH LAN", [](MainForm& f) { f.cmdLaunchLAN.click(); }, true},
      {"LAUNCH ONLINE", [](MainForm& f) { f.cmdLaunchLINE.click(); }, true},
  };
  // Unchanged makes no edit; GoOn answers No; ExportFirst answers Yes; ExportFails answers Yes
  // while the export's write is made to fail; GameRunning answers Yes while the platform reports
  // the game running.
  enum class Path { Unchanged, GoOn, ExportFirst, ExportFails, GameRunning };
  struct Case {
    const char* what;
    Path path;
    std::vector<std::string> shown;
    bool ends;
  };
  const std::string ask = Say(Msg::AskUnexported);
  // shown is the expected sequence of first lines, and ends says whether the trigger ends the run.
  // For example, export first fails shows the question, then the failure notice, and stays open.
  const Case cases[] = {
      {"nothing changed", Path::Unchanged, {}, true},
      {"go on without exporting", Path::GoOn, {ask}, true},
      {"export first", Path::ExportFirst, {ask, Say(Msg::ExportSucceeded)}, true},
      {"export first fails", Path::ExportFails, {ask, Say(Msg::ExportFailed)}, false},
      {"export first refused while the game runs",
       Path::GameRunning,
       {ask, FirstLine(Say(Msg::GameRunning))},
       false},
  };
  for (const Trigger& t : triggers) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(t.what) + ", " + c.what);
      Session s;
      ASSERT_TRUE(s.editor.FavSelected);
      const std::string before = s.prefs();
      // Any path other than Unchanged types a name, which leaves unexported work behind.
      if (c.path != Path::Unchanged) s.f.txtName.type("Changed");
      s.platform.gameRunning = c.path == Path::GameRunning;
      // Clears the log so that ended() counts only what the trigger logs.
      s.platform.log.clear();
      // Every path except GoOn answers Yes. Unchanged shows no question, so its queued answers go
      // unused.
      s.answerWith(c.path != Path::GoOn);
      // The backup is the first file an export writes.
      WriteFaultScope fault(c.path == Path::ExportFails ? WriteFault{WriteFault::At::Open, 0, EACCES, 0}
                                                        : WriteFault{WriteFault::At::Open, 0, EACCES, 99});
      // The fake platform throws QuitCalled when the run ends, so an ending trigger must throw and
      // any other must not.
      if (c.ends) {
        EXPECT_THROW(t.act(s.f), QuitCalled);
      } else {
        EXPECT_NO_THROW(t.act(s.f));
      }
      EXPECT_EQ(s.shown, c.shown);
      EXPECT_EQ(s.ended(), c.ends);
      // A launch trigger starts the game only on a path that ends, and at most once.
      EXPECT_EQ(s.platform.shellCalls.size(), t.launches && c.ends ? 1u : 0u) << "the game starts only then";
      EXPECT_EQ(s.prefs().find("Changed") != std::string::npos, c.path == Path::ExportFirst);
      if (c.path != Path::ExportFirst) {
        EXPECT_EQ(s.prefs(), before) << "the game's file only with the player's word";
      }
      // On a path that stays open, the edit must still be unexported, the window usable again and
      // the question hidden.
      if (!c.ends) {
        EXPECT_TRUE(s.state.hasUnexported()) << "the work is still there to export";
        EXPECT_TRUE(s.f.cmdExport.isLive()) << "back to editing";
        EXPECT_FALSE(s.f.frmAsk.visible);
      }
    }
  }
}

TEST(UnexportedWorkTest, TheQuestionInGermanAndAClosingRepeatedWhileItWaits) {
  Session s;
  // The language is switched before the edit, so the question comes up in German.
  s.f.cmbLang.pick(LangGerman);
  s.f.txtName.type("Changed");
  std::vector<std::string> texts;
  // Runs while the question waits: it records the question's captions, then closes twice more in
  // both ways, and neither close may log a quit.
  s.platform.actions.push_back([&] {
    texts = {s.f.lblAsk2.caption, s.f.lblAsk.caption, s.f.cmdAskYes.caption, s.f.cmdAskNo.caption};
    EXPECT_FALSE(s.f.cmdLaunchLAN.isLive()) << "the window is locked under the question";
    // A second close while the question waits asks nothing more and ends nothing.
    s.f.imgEnd.click();
    s.f.onCloseRequest();
    EXPECT_EQ(s.platform.count("quit"), 0);
  });
  // The second wait answers VERWERFEN, so the first close goes on and ends the run.
  s.platform.actions.push_back([&] { s.f.cmdAskNo.click(); });
  EXPECT_THROW(s.f.imgEnd.click(), QuitCalled);
  EXPECT_EQ(texts, (std::vector<std::string>{"[ FRAGE ]", Say(Msg::AskUnexported, LangGerman),
                                             "ERST EXPORTIEREN", "VERWERFEN"}));
}

TEST(UnexportedWorkTest, AForcedEndKeepsTheWorkAndTheNextStartOffersIt) {
  test::SampleGame sample;
  test::WriteAll(sample.settings(), "Lang=E\r\nTribes2=" + sample.gamePath() + "\r\n");
  const std::string kept = sample.program.file("unexported.KJZ");
  const std::string previous = sample.program.file("unexported_previous.KJZ");

  // Nothing changed: nothing kept.
  {
    // An unchanged session ended by force must keep no file.
    AppState state;
    test::FakePlatform platform{sample.program.path()};
    Editor editor{state, platform};
    editor.Form_Load();
    EXPECT_THROW(editor.form().onTerminate(), QuitCalled);
    EXPECT_FALSE(fs::exists(ToFsPath(kept)));
  }

  // The table as read from the game, kept for comparison after the next start.
  FavTable imported;
  {
    AppState state;
    test::FakePlatform platform{sample.program.path()};
    Editor editor{state, platform};
    editor.Form_Load();
    imported = state.Favs;
    editor.form().lstFav.pick(2);
    editor.form().txtName.type("Kept");
    // Even with a question waiting there is no time left to answer it.
    platform.actions.push_back([&] { editor.form().onTerminate(); });
    EXPECT_THROW(editor.form().imgEnd.click(), QuitCalled);
    EXPECT_EQ(platform.log.back(), "quit");
    EXPECT_TRUE(fs::exists(ToFsPath(kept)));
  }

  // The first pass declines the offer, and the kept file is then set aside as previous. The second
  // pass copies previous back so the offer is made again.
  for (bool load : {false, true}) {
    SCOPED_TRACE(load ? "load them" : "no, thanks");
    if (load) fs::copy_file(ToFsPath(previous), ToFsPath(kept));
    AppState state;
    test::FakePlatform platform{sample.program.path()};
    Editor editor{state, platform};
    std::string offer;
    platform.actions.push_back([&] {
      offer = editor.form().lblAsk.caption;
      (load ? editor.form().cmdAskYes : editor.form().cmdAskNo).click();
    });
    // Confirms the notice that may follow the answer; if none is shown, this action is never
    // needed.
    platform.actions.push_back([&] { editor.form().cmdNoticeOK.click(); });
    editor.Form_Load();
    EXPECT_EQ(FirstLine(offer), Say(Msg::OfferUnexported));
    EXPECT_NE(offer.find("unexported.KJZ"), std::string::npos) << "the question says where the file is";
    // Only the changed favourite comes back; the others stay as imported, unchanged.
    for (int i = 0; i < FavCount; ++i) {
      const auto n = static_cast<std::size_t>(i);
      // Only favourite 2, the one renamed before the forced end, may come back, and only when the
      // offer is taken.
      const bool taken = load && i == 2;
      EXPECT_EQ(state.FavChanged[n], taken) << "favourite " << i;
      if (!taken) {
        EXPECT_EQ(state.Favs[n], imported[n]) << "favourite " << i;
      }
    }
    EXPECT_EQ(state.Favs[2].Name, load ? "Kept" : imported[2].Name);
    EXPECT_EQ(state.hasUnexported(), load);
    // Index 2 shows as 03; the trailing " *" marks the favourite as not yet in the game.
    EXPECT_EQ(editor.form().lstFav.items.at(2), load ? "03 : Kept *" : "03 : " + ShownName(imported[2].Name));
    // Offered once, then set aside where IMPORT FILE still reads it.
    EXPECT_FALSE(fs::exists(ToFsPath(kept)));
    EXPECT_TRUE(fs::exists(ToFsPath(previous)));
    EXPECT_TRUE(editor.form().cmdExport.isLive());
  }
}

// Taking kept work back applies only what the player changed: the mod's favourite that was only
// looked at keeps its loadout, and what the game saved meanwhile stays; where the game changed the
// player's favourite too, the offer names it and the player's edit wins.
TEST(UnexportedWorkTest, TakingKeptWorkBackKeepsWhatThePlayerDidNotChange) {
  test::SampleGame sample;
  test::WriteAll(sample.settings(), "Lang=E\r\nTribes2=" + sample.gamePath() + "\r\n");
  // Favourite 6 in the sample holds a mod's loadout. The test checks that this line survives the
  // round trip unchanged.
  const std::string modLine =
      "$pref::Favorite6 = \"armor\\tPurebuild\\tweapon\\tConstruction Tool\\tweapon\\tM/I/S "
      "Tool\\tpack\\tMedium Floor\\tgrenade\\tGrenade\\tmine\\tMine\";";
  ASSERT_NE(test::ReadAll(sample.prefs).find(modLine), std::string::npos);
  {
    AppState state;
    test::FakePlatform platform{sample.program.path()};
    Editor editor{state, platform};
    editor.Form_Load();
    // Every favourite is picked once, to show that looking at one does not count as changing it.
    for (int i = 0; i < FavCount; ++i) editor.form().lstFav.pick(i);  // every favourite looked at
    editor.form().lstFav.pick(2);
    editor.form().txtName.type("Mine");
    editor.form().lstFav.pick(1);
    editor.form().txtName.type("Mine too");
    EXPECT_THROW(editor.form().onTerminate(), QuitCalled);
  }
  // The game saves meanwhile: favourite 3, which the player changed too, and favourite 6.
  std::string prefs = test::ReadAll(sample.prefs);
  // Renames favourite 2, which the player also changed, and favourite 5, which the player did not,
  // as if the game had saved meanwhile.
  for (auto [from, to] :
       {std::pair<std::string, std::string>{"FavNames2 = \"Cloaker\"", "FavNames2 = \"Game's\""},
        {"FavNames5 = \"Medium Offense\"", "FavNames5 = \"Saved in game\""}}) {
    ASSERT_NE(prefs.find(from), std::string::npos);
    prefs.replace(prefs.find(from), from.size(), to);
  }
  test::WriteAll(sample.prefs, prefs);

  AppState state;
  test::FakePlatform platform{sample.program.path()};
  Editor editor{state, platform};
  std::string offer;
  platform.actions.push_back([&] {
    offer = editor.form().lblAsk.caption;
    editor.form().cmdAskYes.click();
  });
  platform.actions.push_back([&] { editor.form().cmdNoticeOK.click(); });
  editor.Form_Load();
  // The offer ends by naming the clashing favourite one-based: index 2 becomes 3.
  EXPECT_TRUE(offer.ends_with(Say(Msg::OfferReplacesGame) + " 3")) << offer;
  // The player's two renames win, the game's rename of 5 stays, and only 1 and 2 are marked as
  // changed.
  EXPECT_EQ(state.Favs[1].Name, "Mine too");
  EXPECT_EQ(state.Favs[2].Name, "Mine");
  EXPECT_EQ(state.Favs[5].Name, "Saved in game");
  for (int i = 0; i < FavCount; ++i)
    EXPECT_EQ(state.FavChanged[static_cast<std::size_t>(i)], i == 1 || i == 2) << i;
  EXPECT_EQ(editor.form().lstFav.items.at(6), "07 : Purebuilder (?)");

  // Exported, the mod's favourite and the game's own change stand as the game wrote them.
  platform.actions.push_back([&] { editor.form().cmdNoticeOK.click(); });
  // The export must write the mod's line and the game's rename exactly as the game left them.
  editor.form().cmdExport.click();
  prefs = test::ReadAll(sample.prefs);
  EXPECT_NE(prefs.find(modLine), std::string::npos);
  EXPECT_NE(prefs.find("$pref::FavNames5 = \"Saved in game\";"), std::string::npos);
  EXPECT_NE(prefs.find("$pref::FavNames2 = \"Mine\";"), std::string::npos);
}

TEST(UnexportedWorkTest, LaunchWithoutTheGamesProgramSaysWhereItLookedAndStartsNothing) {
  for (const char* program : {"tribes2.exe", "sierraup.exe"}) {
    SCOPED_TRACE(program);
    Session s;
    // Removes one stub so that the launch that needs it has nothing to start.
    fs::remove(ToFsPath(s.sample.game + "/gamedata/" + program));
    s.f.txtName.type("Changed");  // no question either: nothing would start
    std::string notice;
    s.platform.actions.push_back([&] {
      notice = s.f.lblNotice.caption;
      s.f.cmdNoticeOK.click();
    });
    s.platform.log.clear();
    // LAUNCH LAN looks for tribes2.exe and LAUNCH ONLINE for sierraup.exe.
    Control& button = std::string(program) == "tribes2.exe" ? s.f.cmdLaunchLAN : s.f.cmdLaunchLINE;
    EXPECT_NO_THROW(button.click());
    EXPECT_EQ(FirstLine(notice), Say(Msg::LaunchFailed));
    // The notice must end with the missing program's name and contain the gamedata folder it was
    // looked for in.
    EXPECT_TRUE(notice.ends_with(program)) << notice;
    EXPECT_NE(notice.find("gamedata"), std::string::npos) << "the path looked for: " << notice;
    // Nothing is started, no working folder is set and the run does not end.
    EXPECT_TRUE(s.platform.shellCalls.empty());
    EXPECT_TRUE(s.platform.currentFolders.empty());
    EXPECT_EQ(s.platform.count("quit"), 0);
  }
}

}  // namespace
}  // namespace ks::window
