/*
 * Tests how the editor shows a favourite and how it takes edits, all through the fixture's fake
 * platform. Picking a list entry draws the favourite's armour, weapon slots, pack and grenade.
 * Later picks and typing write into the current favourite and apply the pack rules, with a notice.
 * Each test works the form's controls directly and then reads back control state and AppState.
 * Where a notice will open, the OK press is queued before the call that raises it, because the
 * queued actions only run during the notice's wait.
 */
#include "window/editor.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "editor_fixture.h"
#include "model/rules.h"
#include "support/fav_builder.h"

namespace ks::window {
namespace {

using test::EditorFixture;
using Weapons = std::array<WeaponCode, MaxWeaponSlots>;

// One row per armour code: the picture and enabled flag expected in each of the five weapon slots,
// the armour label's caption and the armour picture; what names the generated test.
struct ArmourCase {
  const char* what;
  ArmorKind armor;
  std::array<Pic, 5> pictures;
  std::array<bool, 5> enabled;
  const char* label;
  Pic armourPicture;
};

class ShowFavArmour : public EditorFixture, public ::testing::WithParamInterface<ArmourCase> {};

// A slot the armour lacks shows as none; the favourite keeps its codes until the player edits it.
TEST_P(ShowFavArmour, ShowsTheArmoursSlotsAndKeepsTheCodes) {
  const ArmourCase& c = GetParam();
  fav(3).Armor = c.armor;
  // Giving every slot a code means slots the armour lacks still hold a code, so the test can see
  // them shown as none and disabled while the record keeps the code.
  fav(3).Weapon = {1, 2, 3, 4, 5};
  f_.lstFav.pick(3);

  EXPECT_EQ(fav(3).Weapon, (Weapons{1, 2, 3, 4, 5}));
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(f_.picWeapon(i).picture, c.pictures[static_cast<std::size_t>(i)]) << "slot " << i;
    EXPECT_EQ(f_.picWeapon(i).enabled, c.enabled[static_cast<std::size_t>(i)]) << "slot " << i;
  }
  EXPECT_EQ(f_.lblArmour.caption, c.label);
  EXPECT_EQ(f_.picArmor.picture, c.armourPicture);
  // No beep means viewing raised no notice.
  EXPECT_EQ(platform_.beeps, 0);
}

// Short aliases keep each case row on one line; N, Pic::No, is what an empty or unusable slot
// shows.
constexpr Pic B = Pic::Blaster, C = Pic::Chaingun, S = Pic::Spinfusor, P = Pic::Plasma, G = Pic::Grenade,
              N = Pic::No;

// Scout row: codes 1, 2 and 3 draw Blaster, Chaingun and Spinfusor, and slots 3 and 4 are
// disabled. Armour 0 keeps all five slots enabled with the Empty armour picture. Code 99 gives
// "-none-" with no picture, while code 7 leaves the label empty.
INSTANTIATE_TEST_SUITE_P(
    Armours, ShowFavArmour,
    ::testing::Values(ArmourCase{"none", 0, {N, N, N, N, N}, {1, 1, 1, 1, 1}, "-none-", Pic::Empty},
                      ArmourCase{"scout", 1, {B, C, S, N, N}, {1, 1, 1, 0, 0}, "SCOUT", Pic::Light},
                      ArmourCase{"assault", 2, {B, C, S, P, N}, {1, 1, 1, 1, 0}, "ASSAULT", Pic::Medium},
                      ArmourCase{"juggernaut", 3, {B, C, S, P, G}, {1, 1, 1, 1, 1}, "JUGGERNAUT", Pic::Heavy},
                      ArmourCase{"missing", 99, {N, N, N, N, N}, {1, 1, 1, 1, 1}, "-none-", Pic::No},
                      // An armour code the tool does not know leaves the label and the armour picture alone.
                      ArmourCase{"unknown", 7, {N, N, N, N, N}, {1, 1, 1, 1, 1}, "", Pic::No}),
    [](const auto& param) { return std::string(param.param.what); });

// Code 0 draws Empty, 9 Shocklance and 6 Missile; 99 and 42 draw No. The Elf placed in slot 4
// beforehand must be replaced, so every slot is redrawn and none is skipped.
TEST_F(EditorFixture, ShowFavDrawsWeaponCodesAndNotThePreviousPicture) {
  fav(0).Armor = ArmorJuggernaut;
  fav(0).Weapon = {0, 9, 99, 6, 42};
  f_.picWeapon(4).picture = Pic::Elf;
  f_.lstFav.pick(0);
  const std::array<Pic, 5> expected{Pic::Empty, Pic::Shocklance, Pic::No, Pic::Missile, Pic::No};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(f_.picWeapon(i).picture, expected[static_cast<std::size_t>(i)]);
}

// A pack code, the picture expected for it and whether the pack picture shows at all.
struct PackCase {
  PackCode pack;
  Pic picture;
  bool visible;
};

class ShowFavPack : public EditorFixture, public ::testing::WithParamInterface<PackCase> {};

TEST_P(ShowFavPack, ShowsThePackPicture) {
  fav(0).Armor = ArmorJuggernaut;
  fav(0).Pack = GetParam().pack;
  fav(0).Gren = 4;
  f_.lstFav.pick(0);
  EXPECT_EQ(f_.picPack.visible, GetParam().visible);
  if (GetParam().visible) {
    EXPECT_EQ(f_.picPack.picture, GetParam().picture);
  }
  // The fixture fills the pack list with eighteen entries in code order, so the shown index equals
  // the code. Grenade 4 lies within the six grenade entries.
  EXPECT_EQ(f_.cmbPack.shownIndex(), GetParam().pack);
  EXPECT_EQ(f_.cmbGren.shownIndex(), 4);
  EXPECT_EQ(platform_.beeps, 0);
}

// Code 0 hides the pack picture. Codes 8, 12 and 17 all share the Deploypack picture.
INSTANTIATE_TEST_SUITE_P(Packs, ShowFavPack,
                         ::testing::Values(PackCase{0, Pic::None, false}, PackCase{1, Pic::Ammopack, true},
                                           PackCase{3, Pic::Repairpack, true},
                                           PackCase{6, Pic::Sensorjammerpack, true},
                                           PackCase{8, Pic::Deploypack, true},
                                           PackCase{12, Pic::Deploypack, true},
                                           PackCase{17, Pic::Deploypack, true}));

// Code 42 lies past the eighteen pack entries. Showing favourite 0 first puts a repair pack on
// screen, so the check proves the picture is cleared and not left over.
TEST_F(EditorFixture, PackCodeTheListDoesNotHoldShowsNoPackPicture) {
  fav(0).Armor = fav(1).Armor = ArmorJuggernaut;
  fav(0).Pack = 3;
  fav(1).Pack = 42;
  f_.lstFav.pick(0);
  ASSERT_EQ(f_.picPack.picture, Pic::Repairpack);
  f_.lstFav.pick(1);
  EXPECT_EQ(f_.picPack.picture, Pic::None) << "not the previous favourite's pack";
  EXPECT_FALSE(f_.picPack.visible);
  EXPECT_EQ(fav(1).Pack, 42);
}

// unknownMark is written to FavUnknownItems for the viewed favourite; serverRule is the expected
// caption of the server-rule label, or nullopt when that label stays hidden.
struct ViewedCase {
  const char* what;
  FavRecord fav;
  bool unknownMark;
  std::optional<Msg> serverRule;
};

class ViewingChangesNothing : public EditorFixture, public ::testing::WithParamInterface<ViewedCase> {};

// Looking at a favourite, by a click or the arrow keys, leaves it as read: no notice, no change, the
// server's rule only said.
TEST_P(ViewingChangesNothing, ShowsTheFavouriteAsRead) {
  const ViewedCase& c = GetParam();
  fav(5) = c.fav;
  state_.FavUnknownItems[5] = c.unknownMark;
  // Favourite 4 has a different pack, and the picks alternate 4, 5, 4, 5, so each showing of 5
  // follows another favourite; any change made on viewing would show in the checks below.
  fav(4) = test::Fav(ArmorAssault, {2, 0, 0, 0}).pack(CloakPack);  // shown before: another pack
  f_.lstFav.pick(4);
  f_.lstFav.pick(5);
  f_.lstFav.pick(4);
  f_.lstFav.pick(5);

  EXPECT_EQ(platform_.beeps, 0);
  EXPECT_FALSE(f_.frmNotice.visible);
  EXPECT_EQ(fav(5), c.fav);
  EXPECT_FALSE(state_.FavChanged[4] || state_.FavChanged[5]);
  EXPECT_EQ(f_.lblUnknown.visible, c.unknownMark);
  EXPECT_EQ(f_.lblServerRule.visible, c.serverRule.has_value());
  if (c.serverRule) {
    EXPECT_EQ(f_.lblServerRule.caption, english(*c.serverRule));
  }
  EXPECT_EQ(f_.cmbPack.shownIndex(), c.fav.Pack);
}

// A default favourite with a name and a tab-separated loadout text whose item names the lists do
// not hold; the text is compared as it stands.
FavRecord ModFav() {
  FavRecord f;  // an armour the tool does not know keeps the numbers of a fresh favourite
  f.Name = "Builder";
  f.LoadoutText = "armor\\tPurebuild\\tweapon\\tConstruction Tool\\tPack\\tMedium Floor";
  return f;
}

// A Scout with the Laser Rifle and pack 4 expects the energy-pack rule; with the energy pack
// already on, no rule shows. A default or empty record shows none either.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ViewingChangesNothing,
    ::testing::Values(
        ViewedCase{"scout_laser_shield", test::Fav(ArmorScout, {1, LaserRifle, 0}).pack(4), false,
                   Msg::ServerGivesEnergyPack},
        ViewedCase{"assault_cloak", test::Fav(ArmorAssault, {1, 2, 0, 0}).pack(CloakPack), false,
                   Msg::ServerDropsItem},
        ViewedCase{"scout_station", test::Fav(ArmorScout, {1, 2, 3}).pack(InventoryStation), false,
                   Msg::ServerDropsItem},
        ViewedCase{"juggernaut_laser", test::Fav(ArmorJuggernaut, {LaserRifle, 0, 0, 0, 0}).pack(EnergyPack),
                   false, Msg::ServerDropsItem},
        ViewedCase{"scout_laser_energy", test::Fav(ArmorScout, {LaserRifle, 0, 0}).pack(EnergyPack), false,
                   std::nullopt},
        ViewedCase{"mod", ModFav(), true, std::nullopt},
        ViewedCase{"default", test::Fav(ArmorScout, {0, 0, 0}).gren(DamageGrenade), false, std::nullopt},
        ViewedCase{"empty", FavRecord{}, false, std::nullopt}),
    [](const auto& param) { return std::string(param.param.what); });

// The rules apply when the player edits the favourite: a pick on the Scout with the Laser Rifle
// brings the energy pack, with its notice.
TEST_F(EditorFixture, EditingARuleBreakingFavouriteAppliesTheRules) {
  fav(6) = test::Fav(ArmorScout, {1, LaserRifle, 0}).pack(4);  // the shield pack
  f_.lstFav.pick(6);
  ASSERT_EQ(platform_.beeps, 0);
  // The OK press is queued first because the rule's notice opens and waits inside the pack pick.
  thenPressOk();
  f_.cmbPack.pick(3);  // the repair pack
  EXPECT_EQ(f_.lblNotice.caption, english(Msg::M2));
  EXPECT_EQ(platform_.beeps, 1);
  // The picked repair pack, code 3, is replaced by the energy pack. The favourite is flagged
  // changed, the list and picture follow, and the rule label hides because the favourite now obeys
  // it.
  EXPECT_EQ(fav(6).Pack, EnergyPack);
  EXPECT_TRUE(state_.FavChanged[6]);
  EXPECT_EQ(f_.cmbPack.shownIndex(), EnergyPack);
  EXPECT_EQ(f_.picPack.picture, Pic::Energy);
  EXPECT_FALSE(f_.lblServerRule.visible);
}

TEST_F(EditorFixture, PickingFromTheListsStoresAndAppliesThePackRules) {
  fav(0).Armor = ArmorScout;
  f_.lstFav.pick(0);
  f_.cmbGren.pick(3);
  EXPECT_EQ(fav(0).Gren, 3);
  f_.cmbPack.pick(4);
  EXPECT_EQ(fav(0).Pack, 4);
  // Pack code 4 draws the shield-pack picture.
  EXPECT_EQ(f_.picPack.picture, Pic::Shieldpack);

  thenPressOk();
  f_.cmbPack.pick(8);  // a Scout cannot carry the inventory station: warned, kept, not drawn
  EXPECT_EQ(f_.lblNotice.caption, english(Msg::M8));
  EXPECT_EQ(fav(0).Pack, 8);
  // The picture keeps the shield pack drawn earlier even though code 8 is stored.
  EXPECT_EQ(f_.picPack.picture, Pic::Shieldpack);
}

TEST_F(EditorFixture, TypingUpdatesTheEntryAndKeepsTheSelection) {
  fav(4).Name = "a name longer than eighteen";
  f_.lstFav.pick(4);
  EXPECT_EQ(f_.txtName.text(), "a name longer than eighteen");  // the limit is for typing only
  // The full name shows even though the typing limit is eighteen characters.
  EXPECT_EQ(f_.txtName.maxTypedLength, 18);

  for (std::string typed : {"B", "Bo", "Bob"}) {
    f_.txtName.type(typed);
    EXPECT_EQ(fav(4).Name, typed);
    // Entries read as the two-digit 1-based number, " : ", then the name, so index 4 becomes "05 :
    // Bob".
    EXPECT_EQ(f_.lstFav.items[4], "05 : " + typed);
    EXPECT_EQ(f_.lstFav.value(), 4);
    EXPECT_EQ(state_.CurrentFav, 4);
  }
  EXPECT_EQ(f_.lstFav.items.size(), 20u);
  // Entries not typed into keep their text; index 11 shows an empty name.
  EXPECT_EQ(f_.lstFav.items[11], "12 : ");
}

TEST_F(EditorFixture, NothingChangesBeforeTheFirstFavouriteIsSelected) {
  fav(0) = test::Fav(ArmorJuggernaut, {1, 2, 3, 4, 5}).pack(3).gren(2).name("Zed");
  const auto entries = f_.lstFav.items;
  // With no favourite picked yet, ShowFav and RefreshFavList must leave every control as the
  // design left it.
  editor_.ShowFav();
  editor_.RefreshFavList();
  EXPECT_FALSE(editor_.FavSelected);
  EXPECT_EQ(f_.lstFav.items, entries);
  EXPECT_EQ(f_.lstFav.value(), -1);
  EXPECT_EQ(f_.txtName.text(), "");
  EXPECT_EQ(f_.lblArmour.caption, "");
  EXPECT_EQ(f_.picArmor.picture, Pic::No);
  EXPECT_EQ(f_.picWeapon(0).picture, Pic::No);
  EXPECT_EQ(f_.cmbPack.value(), -1);
  EXPECT_FALSE(f_.picPack.visible);
  EXPECT_FALSE(f_.imgAbout.enabled);
  EXPECT_EQ(fav(0).Weapon, (Weapons{1, 2, 3, 4, 5}));

  // A notice unlocks the editing controls even now; what the user then picks or types must not
  // land in favourite 0, which nobody has chosen.
  thenPressOk();
  editor_.ShowNotice("any");
  f_.cmbPack.pick(8);
  f_.cmbGren.pick(4);
  f_.txtName.type("typed");
  // Favourite 0 keeps every value despite the pick, the grenade choice and the typing.
  EXPECT_EQ(fav(0).Pack, 3);
  EXPECT_EQ(fav(0).Gren, 2);
  EXPECT_EQ(fav(0).Name, "Zed");
  EXPECT_EQ(f_.lstFav.items, entries);
}

struct DamagedCase {
  ArmorKind armor;
  PackCode pack;
  GrenCode gren;
};

class ShowFavDamaged : public EditorFixture, public ::testing::WithParamInterface<DamagedCase> {};

// A favourite from a damaged preset or exchange file may hold codes outside the lists.
TEST_P(ShowFavDamaged, CodesOutsideTheListsShowNoSelectionAndStay) {
  const DamagedCase& c = GetParam();
  fav(2).Armor = c.armor;
  fav(2).Pack = c.pack;
  fav(2).Gren = c.gren;
  f_.lstFav.pick(2);
  EXPECT_EQ(f_.cmbPack.shownIndex(), -1);
  EXPECT_EQ(f_.cmbGren.shownIndex(), -1);
  EXPECT_EQ(fav(2).Pack, c.pack);
  EXPECT_EQ(fav(2).Gren, c.gren);
  EXPECT_EQ(platform_.beeps, 0);
  EXPECT_FALSE(state_.FavChanged[2]);
}

// Pack 40 and grenade 9 lie past the eighteen and six list entries, and grenade 6 sits just past
// index 5; -3 and -1 are negative codes.
INSTANTIATE_TEST_SUITE_P(Codes, ShowFavDamaged,
                         ::testing::Values(DamagedCase{ArmorJuggernaut, 40, 9},
                                           DamagedCase{ArmorScout, 40, -3},
                                           DamagedCase{ArmorAssault, -1, 6}));

// Showing raises no handler: the program's own selections and texts are not the player's input.
TEST_F(EditorFixture, ShowFavRaisesNoHandler) {
  f_.lstFav.pick(0);
  // Changing favourite 0 after the pick gives ShowFav new values to write into each control.
  fav(0) = test::Fav(ArmorJuggernaut, {1, 2, 3, 4, 5}).pack(3).gren(2).name("Zed");

  int raised = 0;
  // Wraps an existing handler so it still runs but also bumps raised; the old handler is moved
  // into the lambda before the assignment replaces it.
  auto count = [&raised](std::function<void()> inner) {
    return [&raised, inner = std::move(inner)] {
      ++raised;
      inner();
    };
  };
  f_.lstFav.onSelect = count(f_.lstFav.onSelect);
  f_.txtName.onChange = count(f_.txtName.onChange);
  f_.cmbGren.onSelect = count(f_.cmbGren.onSelect);
  f_.cmbPack.onSelect = count(f_.cmbPack.onSelect);

  editor_.ShowFav();
  editor_.RefreshFavList();
  // The controls took the new values (checked below), yet no handler ran.
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(f_.txtName.text(), "Zed");
  EXPECT_EQ(f_.lstFav.items[0], "01 : Zed");
  EXPECT_EQ(f_.cmbPack.shownIndex(), 3);
  EXPECT_EQ(f_.cmbGren.shownIndex(), 2);
  EXPECT_FALSE(state_.FavChanged[0]);
}

TEST_F(EditorFixture, ListClickMakesTheFavouriteCurrentAndTheWindowLive) {
  editor_.LockControls();
  f_.lstFav.enabled = true;  // the list alone live, as after a failed import
  f_.lstFav.pick(7);
  EXPECT_EQ(state_.CurrentFav, 7);
  EXPECT_TRUE(editor_.FavSelected);
  EXPECT_TRUE(f_.imgAbout.enabled);
  EXPECT_TRUE(f_.cmdExport.enabled);
  EXPECT_TRUE(f_.timAbout.enabled);
  // A selection taken away names no favourite: the current one stays.
  f_.lstFav.pick(-1);
  EXPECT_EQ(state_.CurrentFav, 7);
}

TEST_F(EditorFixture, LockAndUnlockSwitchTheEditingControls) {
  f_.lstFav.pick(0);
  f_.shpDrop.visible = true;
  editor_.LockControls();
  for (const Control* c : f_.controls()) {
    // These are left alone by locking: the about and end icons, children of a frame, labels, the
    // three frames, the pack picture and the drop-palette pictures.
    const bool untouched = c == &f_.imgAbout || c == &f_.imgEnd || c->parent || c->kind() == Kind::Label ||
                           c == &f_.frmAbout || c == &f_.frmNotice || c == &f_.frmNotice2 ||
                           c == &f_.picPack || c->name().starts_with("picDrop");
    if (!untouched) {
      EXPECT_FALSE(c->enabled && c->visible) << c->name();
    }
  }
  EXPECT_TRUE(f_.imgAbout.enabled);
  EXPECT_TRUE(f_.imgEnd.enabled);
  editor_.UnlockControls();
  for (const Control* c : f_.controls()) {
    // The drop panel is skipped; every other control, including the ones locking left alone, ends
    // up enabled.
    if (c != &f_.shpDrop) {
      EXPECT_TRUE(c->enabled) << c->name();
    }
  }
  EXPECT_FALSE(f_.shpDrop.visible);  // unlocking does not bring the palette's panel back
}

}  // namespace
}  // namespace ks::window
