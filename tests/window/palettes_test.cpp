/*
 * Tests the editor's drop-down palettes. Clicking the armour picture or a weapon picture of the
 * selected favourite lays out the picDrop pictures over the shpDrop panel. Clicking one of those
 * pictures runs the pick through the carrying rules, stores the result in state_.Favs[0] and
 * closes the palette. Every test first builds the window through PaletteTest::start and then
 * drives it only by clicking controls or calling editor handlers. Notices are answered by actions
 * queued on the fake platform. The checks cover positions, pictures and tooltips in both
 * languages, refusals before a favourite is selected, and which controls stay enabled while a
 * palette is open.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/language.h"
#include "model/fav_list.h"
#include "model/messages.h"
#include "model/rules.h"
#include "support/fake_platform.h"
#include "support/fav_builder.h"
#include "window/editor.h"

namespace ks::window {
namespace {

using test::FakePlatform;
using test::Fav;

// An editor whose favourite 0 has been selected, with the design's picture size and 15 twips per
// pixel, as start-up leaves it.
class PaletteTest : public ::testing::Test {
 protected:
  // The palette picture size and twips per pixel are set by hand, lstFav is refilled with all
  // FavCount entries and entry 0 is picked, so each test starts with favourite 0 shown. The ASSERT
  // only returns from this helper, so a caller carries on even if the pick selected nothing.
  void start(const FavRecord& fav) {
    state_.Favs[0] = fav;
    editor_.PalettePicWidth = 1830;
    editor_.PalettePicHeight = 1200;
    editor_.TwipsPerPixelX = 15;
    editor_.TwipsPerPixelY = 15;
    form().lstFav.clear();
    for (int i = 0; i < FavCount; ++i) form().lstFav.add(FavListEntry(state_, i));
    form().lstFav.pick(0);
    ASSERT_TRUE(editor_.FavSelected);
  }
  // Answers the next notice with OK and remembers its text.
  void expectNotice() {
    // Queue one of these per notice the test expects; it copies the label before pressing OK,
    // because the caption is what the tests compare once the notice is gone.
    platform_.actions.push_back([this] {
      notices_.push_back(form().lblNotice.caption);
      form().cmdNoticeOK.click();
    });
  }
  MainForm& form() { return editor_.form(); }
  // Counts the drop pictures now visible. This is how the tests tell how many items a palette
  // shows: 3 for armour and 10 for weapons.
  int visibleDrops() {
    int n = 0;
    for (int k = 0; k < DropPictureCount; ++k) n += form().picDrop(k).visible ? 1 : 0;
    return n;
  }

  // Members are built in declaration order, and editor_ takes state_ and platform_, so both must
  // stay declared before it.
  AppState state_;
  FakePlatform platform_;
  Editor editor_{state_, platform_};
  std::vector<std::string> notices_;
};

struct Spot {
  double left, top;
};
struct Box {
  double left, top, width, height;
};

TEST_F(PaletteTest, PalettesOpenAroundTheClickedPicture) {
  const FavRecord empty = Fav(ArmorJuggernaut, {0, 0, 0, 0, 0});
  start(empty);
  // The columns step by 1830, the palette picture width, and run from right to left. Picture k
  // sits in column k % 4 and row k / 4, so picDrop(5) lands at left 5295 on the second row, and
  // the ten weapons fill rows of 4, 4 and 2.
  const std::vector<double> columns{7125, 5295, 3465, 1635};
  auto grid = [&](std::vector<double> rows) {
    std::vector<Spot> spots;
    for (int k = 0; k < DropPictureCount; ++k) spots.push_back({columns[k % 4], rows[k / 4]});
    return spots;
  };
  struct Case {
    const char* name;
    int weaponSlot;  // -1 = armour palette
    std::vector<Spot> pictures;
    Box panel;
  };
  // Each panel starts 120 twips up and left of its first picture and is 225 twips larger than the
  // pictures it holds. For slot 0: left 1635 - 120 = 1515, top 960 - 120 = 840, width 4 * 1830 +
  // 225 = 7545, height 3 * 1200 + 225 = 3825. For armour: width 3 * 1830 + 225 = 5715. Slots 3 and
  // 4 expect the same spots as slot 2.
  const Case cases[] = {
      {"armour", -1, {{1950, 2700}, {3780, 2700}, {5610, 2700}}, {1830, 2580, 5715, 1425}},
      {"slot 0", 0, grid({960, 2160, 3360}), {1515, 840, 7545, 3825}},
      {"slot 1", 1, grid({2220, 3420, 4620}), {1515, 2100, 7545, 3825}},
      {"slot 2", 2, grid({3480, 4680, 5880}), {1515, 3360, 7545, 3825}},
      {"slot 3", 3, grid({3480, 4680, 5880}), {1515, 3360, 7545, 3825}},
      {"slot 4", 4, grid({3480, 4680, 5880}), {1515, 3360, 7545, 3825}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.weaponSlot < 0) {
      form().picArmor.click();
      EXPECT_EQ(editor_.PaletteKind, 1);
    } else {
      form().picWeapon(c.weaponSlot).click();
      EXPECT_EQ(editor_.PaletteKind, 2);
      EXPECT_EQ(editor_.PaletteSlot, c.weaponSlot);
    }
    ASSERT_EQ(visibleDrops(), static_cast<int>(c.pictures.size()));
    for (std::size_t k = 0; k < c.pictures.size(); ++k) {
      const Control& pic = form().picDrop(static_cast<int>(k));
      EXPECT_EQ(pic.left, c.pictures[k].left) << "picDrop(" << k << ")";
      EXPECT_EQ(pic.top, c.pictures[k].top) << "picDrop(" << k << ")";
      EXPECT_GT(pic.z, form().shpDrop.z);
    }
    const Control& panel = form().shpDrop;
    EXPECT_TRUE(panel.visible);
    EXPECT_EQ(panel.left, c.panel.left);
    EXPECT_EQ(panel.top, c.panel.top);
    EXPECT_EQ(panel.width, c.panel.width);
    EXPECT_EQ(panel.height, c.panel.height);
    // In these cases the bottom edge reaches at most 3360 + 3825 = 7185, which must stay inside
    // the form.
    EXPECT_LE(panel.top + panel.height, form().height);
    // Close again with a pick that no rule refuses, and start the next case afresh.
    form().picDrop(c.weaponSlot < 0 ? 2 : 0).click();
    // A weapon pick changes Favs[0], so the empty record is put back and ShowFav redraws it before
    // the next case opens its palette.
    state_.Favs[0] = empty;
    editor_.ShowFav();
  }
}

TEST_F(PaletteTest, PalettesShowTheItemsWithTheirNamesInTheCurrentLanguage) {
  start(Fav(ArmorJuggernaut, {0, 0, 0, 0, 0}));
  const Pic armours[] = {Pic::Light, Pic::Medium, Pic::Heavy};
  const Pic weapons[] = {Pic::Blaster, Pic::Chaingun, Pic::Spinfusor, Pic::Plasma,     Pic::Grenade,
                         Pic::Missile, Pic::Fusion,   Pic::Elf,       Pic::Shocklance, Pic::Laser};
  // Each language opens the armour palette, closes it with a pick, then opens and closes the
  // weapon palette for slot 1.
  for (LangIndex lang : {LangEnglish, LangGerman}) {
    state_.Lang = lang;
    form().picArmor.click();
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(form().picDrop(k).picture, armours[k]);
      EXPECT_EQ(form().picDrop(k).tooltip, lang::Pick(lang::ArmourPaletteTooltip(k), lang));
    }
    form().picDrop(2).click();
    form().picWeapon(1).click();
    for (int k = 0; k < DropPictureCount; ++k) {
      EXPECT_EQ(form().picDrop(k).picture, weapons[k]);
      EXPECT_EQ(form().picDrop(k).tooltip, lang::Pick(lang::WeaponPaletteTooltip(k), lang));
    }
    form().picDrop(0).click();
  }
  // The last palette opened was the German weapon palette, and its tooltips stay after the pick
  // closed it, so picDrop(9) still names the German item.
  EXPECT_EQ(form().picDrop(9).tooltip, "[ SCHARFSCHÜTZENGEWEHR ]");
}

TEST_F(PaletteTest, PalettesRefuseToOpenBeforeAFavouriteIsSelected) {
  for (LangIndex lang : {LangEnglish, LangGerman}) {
    state_.Lang = lang;
    // i = -1 stands for the armour picture and 0 up to WeaponPictureCount - 1 for the weapon
    // pictures. The handlers are called directly, so the guard inside each handler is what gets
    // tested.
    for (int i = -1; i < WeaponPictureCount; ++i) {
      expectNotice();
      if (i < 0) {
        editor_.picArmor_Click();
      } else {
        editor_.picWeapon_Click(i);
      }
      EXPECT_EQ(editor_.PaletteKind, 0);
      EXPECT_EQ(visibleDrops(), 0);
    }
  }
  // Two languages times one armour click plus five weapon clicks gives 12 notices, English first
  // and German last.
  ASSERT_EQ(notices_.size(), 12u);
  EXPECT_EQ(notices_.front(), "Select a favourite first!");
  EXPECT_EQ(notices_.back(), "Wähle erst einen Favoriten aus!");
}

// Each armour, including the Juggernaut the favourite already wears, must rebuild the favourite as
// ResetForArmor followed by TrimWeaponSlots would. So even re-picking the same armour changes the
// stored record.
TEST_F(PaletteTest, ArmourPickResetsTheLoadoutEvenForTheSameArmour) {
  for (ArmorKind picked : {ArmorScout, ArmorAssault, ArmorJuggernaut}) {
    SCOPED_TRACE(picked);
    const FavRecord before = Fav(ArmorJuggernaut, {1, 2, 3, 4, 6}).pack(3).gren(1).name("Test");
    start(before);
    form().picArmor.click();
    EXPECT_FALSE(form().picWeapon(0).enabled);
    EXPECT_FALSE(form().lstFav.enabled);
    EXPECT_TRUE(form().txtName.enabled);  // the armour palette leaves the name and the commands usable
    // The drop index is the armour code minus one, so ArmorScout is picDrop(0).
    form().picDrop(picked - 1).click();

    FavRecord expected = before;
    ResetForArmor(expected, picked);
    TrimWeaponSlots(expected);
    EXPECT_EQ(state_.Favs[0], expected);
    EXPECT_NE(state_.Favs[0], before);
    EXPECT_TRUE(notices_.empty());
    EXPECT_EQ(platform_.beeps, 0);
    EXPECT_EQ(visibleDrops(), 0);
    EXPECT_FALSE(form().shpDrop.visible);
    EXPECT_TRUE(form().lstFav.enabled);
    // After the pick, picWeapon(4) is enabled exactly when the picked armour is ArmorJuggernaut.
    EXPECT_EQ(form().picWeapon(4).enabled, picked == ArmorJuggernaut);
  }
}

// A stored weapon code is the drop index plus one, and 0 marks an empty slot. The accepted k = 1
// stores 2, and the sniper rifle at k = 9 stores 10. A refused pick keeps the slot's old code. The
// sniper case also moves the pack from 1 to EnergyPack.
TEST_F(PaletteTest, WeaponPickGoesThroughTheCarryingRules) {
  struct Case {
    const char* name;
    FavRecord fav;
    int slot, k;
    std::optional<Msg> notice;
    WeaponCode stored;  // in Weapon[slot] afterwards
    PackCode pack;
  };
  const Case cases[] = {
      {"accepted", Fav(ArmorAssault, {1, 0, 0, 0, NoSlot}), 1, 1, std::nullopt, 2, 0},
      {"the weapon the slot already shows", Fav(ArmorAssault, {1, 2, 3, 0, NoSlot}), 2, 2, Msg::M1, 3, 0},
      {"carried in another slot", Fav(ArmorAssault, {1, 2, 3, 0, NoSlot}), 3, 0, Msg::M1, 0, 0},
      {"sniper rifle brings the energy pack", Fav(ArmorScout, {1, 0, 0, NoSlot, NoSlot}).pack(1), 1, 9,
       Msg::M2, 10, EnergyPack},
      {"refused for the armour", Fav(ArmorScout, {1, 0, 0, NoSlot, NoSlot}).pack(1), 2, 6, Msg::M3, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.fav);
    notices_.clear();
    form().picWeapon(c.slot).click();
    EXPECT_FALSE(form().cmdExport.enabled);  // the weapon palette locks the window
    if (c.notice) expectNotice();
    const Pic shownBefore = form().picWeapon(c.slot).picture;
    form().picDrop(c.k).click();

    EXPECT_EQ(state_.Favs[0].Weapon[static_cast<std::size_t>(c.slot)], c.stored);
    EXPECT_EQ(state_.Favs[0].Pack, c.pack);
    if (c.notice) {
      ASSERT_EQ(notices_.size(), 1u);
      EXPECT_EQ(notices_[0], Text(*c.notice, LangEnglish));
    } else {
      EXPECT_TRUE(notices_.empty());
    }
    // These checks only apply when the slot kept its code, that is when the pick was refused.
    if (c.stored == c.fav.Weapon[static_cast<std::size_t>(c.slot)]) {
      EXPECT_EQ(form().picWeapon(c.slot).picture, shownBefore);
      // After the notice every weapon picture can be clicked again, the armour's missing slots too.
      for (int i = 0; i < WeaponPictureCount; ++i) EXPECT_TRUE(form().picWeapon(i).enabled) << i;
    }
    EXPECT_EQ(visibleDrops(), 0);
    EXPECT_FALSE(form().shpDrop.visible);
    EXPECT_TRUE(form().cmdExport.enabled);
  }
}

TEST_F(PaletteTest, ScoutSlotFourIsOpenOnlyUntilTheNextShowAndItsPickIsDropped) {
  start(Fav(ArmorScout, {1, 2, 3, NoSlot, NoSlot}));
  // For a Scout, slot four starts disabled, and a click on a disabled picture reaches no handler.
  EXPECT_FALSE(form().picWeapon(3).enabled);
  form().picWeapon(3).click();  // disabled: nothing opens
  EXPECT_EQ(editor_.PaletteKind, 0);

  expectNotice();
  // A notice re-enables every weapon picture, and that is the only way the Scout's fourth slot
  // becomes clickable.
  editor_.ShowNotice("any notice");
  ASSERT_TRUE(form().picWeapon(3).enabled);
  form().picWeapon(3).click();
  ASSERT_EQ(editor_.PaletteSlot, 3);
  form().picDrop(3).click();  // plasma rifle, accepted, then trimmed away by the view
  // The pick was accepted, but the view's trim sets slot 3 back to NoSlot, so the weapons equal
  // the starting ones.
  EXPECT_EQ(state_.Favs[0].Weapon, (std::array<WeaponCode, 5>{1, 2, 3, NoSlot, NoSlot}));
  EXPECT_EQ(form().picWeapon(3).picture, Pic::No);
  EXPECT_FALSE(form().picWeapon(3).enabled);
  // Only the notice from ShowNotice was shown; the pick itself raised none.
  EXPECT_EQ(notices_.size(), 1u);
}

TEST_F(PaletteTest, PalettePicturesStayUntilAPickWhenThePanelIsHidden) {
  start(Fav(ArmorJuggernaut, {1, 2, 3, 4, 5}));
  // Typing a name while the armour palette is open redraws the view, which hides only the panel.
  form().picArmor.click();
  form().txtName.type("Renamed");
  EXPECT_FALSE(form().shpDrop.visible);
  EXPECT_EQ(visibleDrops(), 3);
  // The palette is still open, so the next drop click is read as an armour pick.
  EXPECT_EQ(editor_.PaletteKind, 1);
  form().picDrop(0).click();
  EXPECT_EQ(state_.Favs[0].Armor, ArmorScout);
  EXPECT_EQ(state_.Favs[0].Name, "Renamed");

  // The about panel over the weapon palette: its closing unlocks the window, the pictures stay.
  form().picWeapon(2).click();
  // The about panel's closing is queued before imgAbout is clicked, so it runs while the about
  // wait is pending.
  platform_.actions.push_back([this] { form().cmdAboutDone.click(); });
  form().imgAbout.click();
  EXPECT_FALSE(form().shpDrop.visible);
  EXPECT_EQ(visibleDrops(), 10);
  EXPECT_EQ(editor_.PaletteKind, 2);

  // The armour palette opened now hides the weapons left over; none of them can be read as an armour.
  form().picArmor.click();
  // Only the three armour pictures remain visible, so none of the seven leftover weapon pictures
  // can be clicked as an armour.
  EXPECT_EQ(visibleDrops(), 3);
  form().picDrop(1).click();
  EXPECT_EQ(state_.Favs[0].Armor, ArmorAssault);
}

TEST_F(PaletteTest, LanguageSwitchPutsTheGeneralTooltipBackOnAllTenPictures) {
  start(Fav(ArmorJuggernaut, {0, 0, 0, 0, 0}));
  form().picWeapon(0).click();
  // Closing the weapon palette leaves each drop picture with its item tooltip, as the check on
  // picDrop(5) shows.
  form().picDrop(0).click();
  ASSERT_EQ(form().picDrop(5).tooltip, "[ MISSILE LAUNCHER ]");

  state_.Lang = LangGerman;
  // ApplyLanguage puts the general German hint on all ten pictures, including those holding an
  // item name.
  editor_.ApplyLanguage();
  for (int k = 0; k < DropPictureCount; ++k)
    EXPECT_EQ(form().picDrop(k).tooltip, "Klicken zum auswählen") << k;
  form().picArmor.click();
  EXPECT_EQ(form().picDrop(0).tooltip, "[ FLITZER RÜSTUNG ]");
  // Reopening the armour palette names only the first three pictures, so picDrop(3) keeps the
  // general hint.
  EXPECT_EQ(form().picDrop(3).tooltip, "Klicken zum auswählen");
}

}  // namespace
}  // namespace ks::window
