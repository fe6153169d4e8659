#include "window/main_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "app/language.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"
#include "window/editor.h"

namespace ks::window {
namespace {

TEST(MainFormTest, EveryControlHasAUniqueNameAndFramesComeFirst) {
  AppState state;
  test::FakePlatform platform;
  Editor editor(state, platform);
  const MainForm& f = editor.form();
  std::set<std::string> names;
  for (std::size_t i = 0; i < f.controls().size(); ++i) {
    const Control* c = f.controls()[i];
    EXPECT_TRUE(names.insert(c->name()).second) << c->name();
    if (c->parent) {
      auto parentAt = std::find(f.controls().begin(), f.controls().end(), c->parent) - f.controls().begin();
      EXPECT_LT(static_cast<std::size_t>(parentAt), i) << c->name();
    }
  }
  EXPECT_NE(f.find("picWeapon(4)"), nullptr);
  EXPECT_NE(f.find("picDrop(9)"), nullptr);
  // Both panels lie above the editor's controls, the notice above the about panel.
  EXPECT_GT(f.frmAbout.z, f.picWeapon(4).z);
  EXPECT_GT(f.frmNotice.z, f.frmNotice2.z);
  EXPECT_GT(f.frmNotice2.z, f.frmAbout.z);
}

// Every caption of the language tables has its control, whose design caption is the English one
// but for three buttons; players see those only behind the first-start notice, and the read-me
// does not name them.
TEST(MainFormTest, DesignCaptionsDifferFromEnglishInThreeButtonsOnly) {
  MainForm f;
  const std::string readme = test::ReadAll(KITSMITH_TEST_DATA "/../../readme.txt");
  ASSERT_FALSE(readme.empty());
  std::map<std::string_view, std::string> differing;
  for (const lang::WindowText& t : lang::WindowTexts()) {
    if (t.prop != lang::Prop::Caption) continue;
    const Control* c = f.find(std::string(t.control));
    ASSERT_NE(c, nullptr) << t.control;
    if (c->caption == t.english) continue;
    differing[t.control] = c->caption;
    EXPECT_EQ(readme.find(c->caption), std::string::npos) << c->caption;
  }
  EXPECT_EQ(differing,
            (std::map<std::string_view, std::string>{{"cmdSavePre", "SAVE AS PRESET"},
                                                     {"cmdLaunchLAN", "LAUNCH TRIBES 2 LAN/SOLO"},
                                                     {"cmdLaunchLINE", "LAUNCH TRIBES 2 ONLINE"}}));
  EXPECT_TRUE(f.cmbPack.items.empty() && f.cmbGren.items.empty());
}

}  // namespace
}  // namespace ks::window
