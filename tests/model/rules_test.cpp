/*
 * Tests the loadout rules. CheckWeaponPick and CheckPackPick judge a proposed item against a
 * favourite and return an outcome with a message, the first matching rule deciding. ResetForArmor
 * and TrimWeaponSlots fit the weapon slots to the armour, and Text gives each message in English
 * or German. Favourites come from the Fav helper: armour, five weapon codes, then chained pack,
 * grenade and name setters; 99 marks a slot the armour lacks.
 */
#include "model/rules.h"

#include <gtest/gtest.h>

#include "support/fav_builder.h"

namespace ks {
namespace {

using test::Fav;

TEST(Rules, WeaponPicksInRuleOrder) {
  struct Case {
    const char* what;
    FavRecord fav;
    int slot;  // the slot the weapon is picked for; the rules do not depend on it
    WeaponCode code;
    PickResult expected;
  };
  // The cases show the order. A weapon already carried is refused before any armour check. A Scout
  // laser without an energy pack forces the pack (M2) instead of being refused. The fusion mortar
  // gives M3 for Scout but M4 for Assault. A laser on Assault, Juggernaut, armour 0 or 99 gets M5.
  // A default PickResult means the pick passes.
  const Case cases[] = {
      {"same weapon in the edited slot", Fav(2, {1, 2, 3, 0, 99}), 1, 2, {PickOutcome::Refuse, Msg::M1}},
      {"weapon carried in another slot", Fav(3, {4, 0, 0, 0, 0}), 3, 4, {PickOutcome::Refuse, Msg::M1}},
      {"Scout laser without energy pack",
       Fav(1, {0, 0, 0, 99, 99}).pack(3),
       1,
       10,
       {PickOutcome::ForceEnergyPack, Msg::M2}},
      {"Scout laser with energy pack", Fav(1, {0, 0, 0, 99, 99}).pack(2), 0, 10, {}},
      {"Scout missile launcher", Fav(1, {0, 0, 0, 99, 99}), 0, 6, {PickOutcome::Refuse, Msg::M3}},
      {"Scout fusion mortar is M3, not M4", Fav(1, {0, 0, 0, 99, 99}), 0, 7, {PickOutcome::Refuse, Msg::M3}},
      {"Assault fusion mortar", Fav(2, {0, 0, 0, 0, 99}), 0, 7, {PickOutcome::Refuse, Msg::M4}},
      {"Assault missile launcher", Fav(2, {0, 0, 0, 0, 99}), 0, 6, {}},
      {"Juggernaut fusion mortar", Fav(3, {0, 0, 0, 0, 0}), 4, 7, {}},
      {"Juggernaut laser", Fav(3, {0, 0, 0, 0, 0}).pack(2), 0, 10, {PickOutcome::Refuse, Msg::M5}},
      {"Assault laser", Fav(2, {0, 0, 0, 0, 99}).pack(2), 0, 10, {PickOutcome::Refuse, Msg::M5}},
      {"no armour fusion mortar", Fav(0, {99, 99, 99, 99, 99}), 0, 7, {}},
      {"armour 99 laser", Fav(99, {0, 0, 0, 0, 0}).pack(2), 0, 10, {PickOutcome::Refuse, Msg::M5}},
      {"no armour laser", Fav(0, {99, 99, 99, 99, 99}), 0, 10, {PickOutcome::Refuse, Msg::M5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckWeaponPick(c.fav, c.code), c.expected) << c.what << " (slot " << c.slot << ")";
  }
}

TEST(Rules, PackPicksInRuleOrder) {
  struct Case {
    const char* what;
    FavRecord fav;
    PackCode pack;
    PickResult expected;
  };
  // Laser checks look only at weapon indices 0 to 2 and come before the pack's own warnings, so a
  // laser at index 2 with a turret gives M2, not M9. Cloak and satchel pass for Scout and warn
  // (M6, M7) for the other armours tried. For Scout, the station warns M8, the clamp and landspike
  // M9, and the AA barrel or any code above the table M10.
  const Case cases[] = {
      {"laser in slot 1, inventory station",
       Fav(1, {10, 0, 0, 99, 99}).pack(8),
       8,
       {PickOutcome::ForceEnergyPack, Msg::M2}},
      {"laser in slot 3, turret: M2 before M9",
       Fav(1, {0, 0, 10, 99, 99}).pack(11),
       11,
       {PickOutcome::ForceEnergyPack, Msg::M2}},
      {"laser only in slot 4 is not looked at", Fav(3, {0, 0, 0, 10, 0}).pack(3), 3, {}},
      {"laser with energy pack", Fav(1, {10, 0, 0, 99, 99}).pack(2), 2, {}},
      {"Assault cloak", Fav(2, {0, 0, 0, 0, 99}).pack(5), 5, {PickOutcome::WarnOnly, Msg::M6}},
      {"no armour cloak", Fav(0, {99, 99, 99, 99, 99}).pack(5), 5, {PickOutcome::WarnOnly, Msg::M6}},
      {"Juggernaut satchel", Fav(3, {0, 0, 0, 0, 0}).pack(7), 7, {PickOutcome::WarnOnly, Msg::M7}},
      {"Scout cloak", Fav(1, {0, 0, 0, 99, 99}).pack(5), 5, {}},
      {"Scout satchel", Fav(1, {0, 0, 0, 99, 99}).pack(7), 7, {}},
      {"Scout inventory station", Fav(1, {0, 0, 0, 99, 99}).pack(8), 8, {PickOutcome::WarnOnly, Msg::M8}},
      {"Scout pulse sensor", Fav(1, {0, 0, 0, 99, 99}).pack(10), 10, {}},
      {"Scout spider clamp", Fav(1, {0, 0, 0, 99, 99}).pack(11), 11, {PickOutcome::WarnOnly, Msg::M9}},
      {"Scout landspike", Fav(1, {0, 0, 0, 99, 99}).pack(12), 12, {PickOutcome::WarnOnly, Msg::M9}},
      {"Scout AA barrel", Fav(1, {0, 0, 0, 99, 99}).pack(13), 13, {PickOutcome::WarnOnly, Msg::M10}},
      {"Scout code above the table",
       Fav(1, {0, 0, 0, 99, 99}).pack(40),
       40,
       {PickOutcome::WarnOnly, Msg::M10}},
      {"Assault turret", Fav(2, {0, 0, 0, 0, 99}).pack(11), 11, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckPackPick(c.fav, c.pack), c.expected) << c.what;
  }
}

// Armour 3 is reset to armour 3 as well: grenade becomes 1, pack 0 and the slots the armour's
// pattern (0 where it has a slot, 99 where it lacks one), while name and LoadoutText stay.
TEST(Rules, ArmourPickResetsTheLoadoutEvenForTheSameArmour) {
  const std::array<WeaponCode, 5> scout = {0, 0, 0, 99, 99};
  const std::array<WeaponCode, 5> assault = {0, 0, 0, 0, 99};
  const std::array<WeaponCode, 5> heavy = {0, 0, 0, 0, 0};
  for (auto [kind, weapons] :
       {std::pair{ArmorKind{1}, scout}, std::pair{ArmorKind{2}, assault}, std::pair{ArmorKind{3}, heavy}}) {
    FavRecord f = Fav(3, {1, 2, 3, 4, 5}).pack(4).gren(3).name("keep");
    f.LoadoutText = "as read";
    ResetForArmor(f, kind);
    EXPECT_EQ(f.Armor, kind);
    EXPECT_EQ(f.Gren, 1);
    EXPECT_EQ(f.Pack, 0);
    EXPECT_EQ(f.Weapon, weapons);
    EXPECT_EQ(f.Name, "keep");
    EXPECT_EQ(f.LoadoutText, "as read");
  }
}

// An armour the rules do not know has no slot, as everywhere else.
TEST(Rules, TrimMarksTheSlotsTheArmourLacks) {
  struct Case {
    ArmorKind armor;
    std::array<WeaponCode, 5> after;
  };
  // Slots past WeaponSlotCount become 99 and the rest keep their codes; armours 0, 99 and -4 have
  // no slots, so all five become 99.
  const Case cases[] = {
      {0, {99, 99, 99, 99, 99}}, {1, {1, 2, 3, 99, 99}},     {2, {1, 2, 3, 4, 99}},
      {3, {1, 2, 3, 4, 5}},      {99, {99, 99, 99, 99, 99}}, {-4, {99, 99, 99, 99, 99}},
  };
  for (const Case& c : cases) {
    FavRecord f = Fav(c.armor, {1, 2, 3, 4, 5});
    TrimWeaponSlots(f);
    EXPECT_EQ(f.Weapon, c.after) << c.armor;
  }
}

// Strings are compared exactly, misspellings included, so any change to a message's text fails
// here.
TEST(Messages, PairsAreExactAndFollowTheLanguage) {
  EXPECT_EQ(Text(Msg::M3, LangEnglish), "SCOUT-Armour cannot carry the MISSLE-LAUNCHER or FUSION MORTAR !");
  EXPECT_EQ(Text(Msg::M4, LangGerman), "Nur die LEBENDE FESTUNG kann den FUSIONSMÖRSER trage!");
  EXPECT_EQ(Text(Msg::M6, LangEnglish), "Only SCOUT-Armour can carry the CLOACK-Pack");
  EXPECT_EQ(Text(Msg::ExportFailed, LangEnglish), "An unexpected error has been occured...sorry :-(");
  // Any language other than 0 is German.
  EXPECT_EQ(Text(Msg::M1, 7), "Waffen können nicht doppelt ausgewählt sein!");
}

}  // namespace
}  // namespace ks
