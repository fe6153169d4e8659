/*
 * Checks the tooltips NamePictures puts on the armour picture, the weapon slots and the pack
 * picture of a MainForm, built from a favourite record in a chosen language. A table in English
 * and German covers named items, empty slots, slots the armour lacks and codes the catalogue does
 * not hold, and a null favourite must leave existing tooltips alone. A last test goes through the
 * Editor, where picking a favourite, switching the language and picking from an open palette must
 * each leave the tooltips current.
 */
#include "window/tooltips.h"

#include <gtest/gtest.h>

#include <string>

#include "app/language.h"
#include "model/fav_list.h"
#include "support/fake_platform.h"
#include "support/fav_builder.h"
#include "window/editor.h"

namespace ks::window {
namespace {

using test::Fav;

// One row of the table: a label for failure messages, the favourite and language passed in, and
// the exact tooltip expected on the armour picture, weapon slots 0, 3 and 4 and the pack picture.
struct PictureCase {
  const char* what;
  FavRecord fav;
  LangIndex lang;
  std::string armour, slot0, slot3, slot4, pack;
};

// One favourite per row; slots 0, 3 and 4 and the pack cover an item, an empty slot, a slot the
// armour lacks and a code the catalogue does not hold.
TEST(NamePictures, EachPictureNamesWhatItShowsInThePlayersLanguage) {
  // In the juggernaut rows slot 3 holds 0 and reads as an empty slot, and slot 4 holds 42 and
  // reads as unknown; both still carry the click hint, while a slot the armour lacks and the pack
  // never do.
  const PictureCase cases[] = {
      {"scout", Fav(ArmorScout, {4, 0, 0, NoSlot, NoSlot}).pack(2), LangEnglish,
       "[ SCOUT ARMOUR ] - Click to select armour", "[ PLASMA RIFLE ] - Click to change weapon",
       "[ NO SLOT WITH THIS ARMOUR ]", "[ NO SLOT WITH THIS ARMOUR ]", "[ ENERGY PACK ]"},
      {"scout, German", Fav(ArmorScout, {4, 0, 0, NoSlot, NoSlot}).pack(2), LangGerman,
       "[ FLITZER RÜSTUNG ] - Klicken um Rüstung auszuwählen",
       "[ PLASMA GEWEHR ] - Klicken um Waffe auszuwählen", "[ KEIN PLATZ MIT DIESER RÜSTUNG ]",
       "[ KEIN PLATZ MIT DIESER RÜSTUNG ]", "[ ENERGIE-PACK ]"},
      {"juggernaut", Fav(ArmorJuggernaut, {10, 1, 1, 0, 42}).pack(12), LangEnglish,
       "[ JUGGERNAUT ARMOUR ] - Click to select armour", "[ SNIPER RIFLE ] - Click to change weapon",
       "[ EMPTY SLOT ] - Click to change weapon", "[ (?) UNKNOWN ITEM ] - Click to change weapon",
       "[ LANDSPIKE TURRET ]"},
      {"juggernaut, German", Fav(ArmorJuggernaut, {10, 1, 1, 0, 42}).pack(12), LangGerman,
       "[ LEBENDE FESTUNG ] - Klicken um Rüstung auszuwählen",
       "[ SCHARFSCHÜTZENGEWEHR ] - Klicken um Waffe auszuwählen",
       "[ LEERER PLATZ ] - Klicken um Waffe auszuwählen",
       "[ (?) UNBEKANNTES TEIL ] - Klicken um Waffe auszuwählen", "[ GELÄNDE-GESCHÜTZ ]"},
      {"no armour", Fav(ArmorNone, {NoSlot, NoSlot, NoSlot, NoSlot, NoSlot}), LangEnglish,
       "[ NO ARMOUR ] - Click to select armour", "[ NO SLOT WITH THIS ARMOUR ]",
       "[ NO SLOT WITH THIS ARMOUR ]", "[ NO SLOT WITH THIS ARMOUR ]", "[ -NO PACK!- ]"},
      {"a mod's armour and pack", Fav(7, {0, 0, 0, 0, 0}).pack(30), LangGerman,
       "[ (?) UNBEKANNTES TEIL ] - Klicken um Rüstung auszuwählen",
       "[ LEERER PLATZ ] - Klicken um Waffe auszuwählen", "[ LEERER PLATZ ] - Klicken um Waffe auszuwählen",
       "[ LEERER PLATZ ] - Klicken um Waffe auszuwählen", "[ (?) UNBEKANNTES TEIL ]"},
  };
  // A fresh MainForm per row, so no tooltip left by an earlier row can make a check pass.
  for (const PictureCase& c : cases) {
    MainForm f;
    NamePictures(f, &c.fav, 0, c.lang);
    EXPECT_EQ(f.picArmor.tooltip, c.armour) << c.what;
    EXPECT_EQ(f.picWeapon(0).tooltip, c.slot0) << c.what;
    EXPECT_EQ(f.picWeapon(3).tooltip, c.slot3) << c.what;
    EXPECT_EQ(f.picWeapon(4).tooltip, c.slot4) << c.what;
    EXPECT_EQ(f.picPack.tooltip, c.pack) << c.what;
  }
}

TEST(NamePictures, BeforeAnyFavouriteThePicturesKeepTheirHints) {
  MainForm f;
  f.picArmor.tooltip = "hint";
  f.picWeapon(2).tooltip = "hint";
  // A null favourite stands for the state before any favourite is selected.
  NamePictures(f, nullptr, 0, LangEnglish);
  EXPECT_EQ(f.picArmor.tooltip, "hint");
  EXPECT_EQ(f.picWeapon(2).tooltip, "hint");
}

// Through the editor: the slots follow every change of the favourite, and a palette left open over
// a language switch names its items in the new language.
TEST(NamePictures, TheEditorKeepsTheNamesUpToDate) {
  AppState state;
  test::FakePlatform platform;
  Editor editor{state, platform};
  MainForm& f = editor.form();
  // The favourite is set in the table before the list is filled, so the entries and the pick below
  // see it.
  state.Favs[0] = Fav(ArmorAssault, {2, 0, 0, 0, NoSlot}).pack(3);
  f.lstFav.clear();
  for (int i = 0; i < FavCount; ++i) f.lstFav.add(FavListEntry(state, i));
  f.lstFav.pick(0);
  ASSERT_TRUE(editor.FavSelected);
  EXPECT_EQ(f.picWeapon(0).tooltip, "[ CHAINGUN ] - Click to change weapon");
  EXPECT_EQ(f.picPack.tooltip, "[ REPAIR PACK ]");

  // With the palette open, the language switch must rename the palette's entries as well as the
  // slots.
  f.picArmor.click();  // the armour palette stays open while the language list is usable
  state.Lang = LangGerman;
  editor.ApplyLanguage();
  EXPECT_EQ(f.picDrop(2).tooltip, "[ LEBENDE FESTUNG ]");
  EXPECT_EQ(f.picWeapon(0).tooltip, "[ MASCHIENENGEWEHR ] - Klicken um Waffe auszuwählen");
  // Picking the first palette entry swaps the armour; the expected texts show that slot 0 then
  // reads as empty, in German.
  f.picDrop(0).click();
  EXPECT_EQ(f.picArmor.tooltip, "[ FLITZER RÜSTUNG ] - Klicken um Rüstung auszuwählen");
  EXPECT_EQ(f.picWeapon(0).tooltip, "[ LEERER PLATZ ] - Klicken um Waffe auszuwählen");
}

}  // namespace
}  // namespace ks::window
