// Each player action is one command of the editor: it shows the favourite once at most, raises no
// handler of its own, and its notices come in the order the player sees them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/messages.h"
#include "support/fake_platform.h"
#include "support/sample_game.h"
#include "window/editor.h"

namespace ks::window {
namespace {

// Counts the shows that draw a favourite.
class CountingEditor : public Editor {
 public:
  using Editor::Editor;
  // Counts only the shows made while a favourite is selected; reset() sets it back to zero so only
  // the command under test is counted.
  int shows = 0;
  void ShowFav() override {
    if (FavSelected) ++shows;
    Editor::ShowFav();
  }
};

// Members are built in declaration order: the platform needs the sample's path, the editor needs
// state and platform, and f refers into the editor, so this order must hold.
struct Tool {
  test::SampleGame sample;
  AppState state;
  test::FakePlatform platform{sample.program.path()};
  CountingEditor editor{state, platform};
  MainForm& f = editor.form();
  std::vector<std::string> notices;  // the first line of each, in order
  std::vector<std::string> raised;   // the handlers of lists and the name box, in order

  Tool() {
    // The settings are written before Form_Load reads them, so start-up uses English and the
    // sample game's path.
    test::WriteAll(sample.settings(), "Lang=E\r\nTribes2=" + sample.gamePath() + "\r\n");
    for (ListControl* l : {&f.lstFav, &f.cmbGren, &f.cmbPack, &f.cmbLang}) {
      // Each list's own handler is captured as inner and still runs after the list's name is
      // recorded, so the editor behaves as it would without the wrapper.
      l->onSelect = [this, l, inner = l->onSelect] {
        raised.push_back(l->name());
        inner();
      };
    }
    f.txtName.onChange = [this, inner = f.txtName.onChange] {
      raised.push_back("txtName");
      inner();
    };
  }
  // Every notice is read and confirmed, as many as come.
  void answerNotices() {
    // Four answers are queued to cover up to four notices; an answer that finds no notice visible
    // returns without recording, so extra answers do nothing.
    for (int i = 0; i < 4; ++i) {
      platform.actions.push_back([this] {
        if (!f.frmNotice.visible) return;
        const std::string& text = f.lblNotice.caption;
        // Only the text before the first CRLF is kept, so a notice that continues with a file path
        // compares equal to the bare message; with no CRLF, find gives npos and the whole caption
        // is kept.
        notices.push_back(text.substr(0, text.find("\r\n")));
        f.cmdNoticeOK.click();
      });
    }
  }
  // Clears the counters and queued answers, then queues fresh answers, so whatever happened before
  // this call is not counted.
  void reset() {
    editor.shows = 0;
    notices.clear();
    raised.clear();
    platform.actions.clear();
    answerNotices();
  }
};

std::string Say(Msg id) { return std::string(Text(id, LangEnglish)); }

TEST(CommandStepsTest, EachCommandShowsOnceAndRaisesNoHandlerOfItsOwn) {
  struct Case {
    const char* what;
    std::function<void(Tool&)> before;  // on the started tool
    std::function<void(Tool&)> act;
    int shows;
    std::vector<std::string> notices;
    std::vector<std::string> raised;  // the player's own pick or typing only
  };
  const Case cases[] = {
      {"start-up", nullptr, [](Tool&) {}, 1, {}, {}},
      {"list click", nullptr, [](Tool& t) { t.f.lstFav.pick(6); }, 1, {}, {"lstFav"}},
      {"typed name", nullptr, [](Tool& t) { t.f.txtName.type("Typed"); }, 1, {}, {"txtName"}},
      {"grenade",
       nullptr,
       [](Tool& t) { t.f.cmbGren.pick(t.state.Favs[0].Gren == 1 ? 2 : 1); },
       1,
       {},
       {"cmbGren"}},
      {"pack only warned about, not redrawn",
       [](Tool& t) {
         // With these weapons, picking pack 8 is expected to give only the warning and no show.
         t.state.Favs[0].Weapon = {1, 2, 3, 0, 0};
       },
       [](Tool& t) { t.f.cmbPack.pick(8); },
       0,
       {Say(Msg::M8)},
       {"cmbPack"}},
      {"pack that brings the energy pack",
       nullptr,
       [](Tool& t) { t.f.cmbPack.pick(4); },
       1,
       {Say(Msg::M2)},
       {"cmbPack"}},
      {"weapon from the palette",
       [](Tool& t) { t.f.picWeapon(2).click(); },
       [](Tool& t) { t.f.picDrop(0).click(); },
       1,
       {},
       {}},
      {"language", nullptr, [](Tool& t) { t.f.cmbLang.pick(LangGerman); }, 1, {}, {"cmbLang"}},
      {"IMPORT T2", nullptr, [](Tool& t) { t.f.cmdImport.click(); }, 1, {}, {}},
      {"LOAD PRESET without a preset",
       nullptr,
       [](Tool& t) { t.f.cmdLoadPre.click(); },
       1,
       {Say(Msg::PresetMissing)},
       {}},
      {"IMPORT FILE",
       [](Tool& t) {
         // The export in the before step takes one path and the import in the act takes the other.
         t.platform.pickAnswers = {t.sample.program.file("OUT.KJZ"), t.sample.program.file("OUT.KJZ")};
         t.f.cmdExpFile.click();
       },
       [](Tool& t) { t.f.cmdImpFile.click(); },
       1,
       {Say(Msg::FileImported)},
       {}},
      {"a file dropped",
       [](Tool& t) {
         // Only the export asks for a path; the drop passes its path directly.
         t.platform.pickAnswers = {t.sample.program.file("OUT.KJZ")};
         t.f.cmdExpFile.click();
       },
       [](Tool& t) { t.f.onFilesDropped({t.sample.program.file("OUT.KJZ")}); },
       1,
       {Say(Msg::FileImported)},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tool t;
    // Start-up has no later reset, so its answers must be queued before Form_Load runs.
    if (std::string(c.what) == "start-up") t.answerNotices();
    t.editor.Form_Load();
    ASSERT_TRUE(t.editor.FavSelected);
    if (std::string(c.what) != "start-up") {
      // The first reset answers any notices from the before step; the second discards what that
      // step counted.
      t.reset();
      if (c.before) c.before(t);
      t.reset();
      c.act(t);
    }
    EXPECT_EQ(t.editor.shows, c.shows);
    EXPECT_EQ(t.notices, c.notices);
    EXPECT_EQ(t.raised, c.raised);
  }
}

}  // namespace
}  // namespace ks::window
