/*
 * Applies the carrying rules to one FavRecord. ResetForArmor and TrimWeaponSlots rewrite the
 * loadout so that the slots line up with WeaponSlotCount of the armour. ServerRuleNote judges a
 * favourite as it stands. CheckWeaponPick and CheckPackPick judge a single pick, and in each the
 * first rule that holds decides, so the order of the tests sets which message wins.
 */
#include "model/rules.h"

#include <algorithm>

namespace ks {

void ResetForArmor(FavRecord& fav, ArmorKind kind) {
  fav.Armor = kind;
  fav.Gren = DamageGrenade;
  fav.Pack = 0;
  const int slots = WeaponSlotCount(kind);
  // Slots the armour has become 0 and the rest NoSlot: with a count of 2 the array starts 0, 0,
  // NoSlot. Grenade and pack are reset whatever was there.
  for (int i = 0; i < MaxWeaponSlots; ++i) fav.Weapon[static_cast<std::size_t>(i)] = i < slots ? 0 : NoSlot;
}

void TrimWeaponSlots(FavRecord& fav) {
  // Slots below the count keep their codes, and a count of MaxWeaponSlots or more changes nothing.
  for (int i = WeaponSlotCount(fav.Armor); i < MaxWeaponSlots; ++i)
    fav.Weapon[static_cast<std::size_t>(i)] = NoSlot;
}

std::optional<Msg> ServerRuleNote(const FavRecord& fav) {
  const int slots = WeaponSlotCount(fav.Armor);
  if (slots == 0) return std::nullopt;
  const auto first = fav.Weapon.begin();
  const auto end = first + slots;
  // Searches only the armour's own slots, so codes left past the count are not seen.
  auto carries = [&](WeaponCode c) { return std::find(first, end, c) != end; };
  // Tested before the heavy-weapon rule, so a scout with a laser and no energy pack gets this note
  // even if it also carries a missile launcher.
  if (fav.Armor == ArmorScout && carries(LaserRifle) && fav.Pack != EnergyPack) {
    return Msg::ServerGivesEnergyPack;
  }
  const bool weaponTooHeavy =
      fav.Armor == ArmorScout ? carries(MissileLauncher) || carries(FusionMortar)
                              : carries(LaserRifle) || (fav.Armor == ArmorAssault && carries(FusionMortar));
  // The barrel range is inclusive and depends on the order of the pack codes.
  const bool packRefused = fav.Armor == ArmorScout
                               ? fav.Pack == InventoryStation || fav.Pack == SpiderClampTurret ||
                                     fav.Pack == LandspikeTurret ||
                                     (fav.Pack >= AntiAircraftBarrel && fav.Pack <= ElfBarrel)
                               : fav.Pack == CloakPack;
  if (weaponTooHeavy || packRefused) return Msg::ServerDropsItem;
  return std::nullopt;
}

PickResult CheckWeaponPick(const FavRecord& fav, WeaponCode c) {
  // The first rule whose condition holds decides.
  if (std::find(fav.Weapon.begin(), fav.Weapon.end(), c) != fav.Weapon.end()) {
    // A weapon already held in any slot, the whole array included, is refused before any armour
    // rule runs.
    return {PickOutcome::Refuse, Msg::M1};
  }
  if (fav.Armor == ArmorScout && c == LaserRifle && fav.Pack != EnergyPack) {
    return {PickOutcome::ForceEnergyPack, Msg::M2};
  }
  if (fav.Armor == ArmorScout && (c == MissileLauncher || c == FusionMortar)) {
    return {PickOutcome::Refuse, Msg::M3};
  }
  if (fav.Armor == ArmorAssault && c == FusionMortar) return {PickOutcome::Refuse, Msg::M4};
  if (fav.Armor != ArmorScout && c == LaserRifle) return {PickOutcome::Refuse, Msg::M5};
  return {};
}

PickResult CheckPackPick(const FavRecord& fav, PackCode p) {
  // Reads slots 0 to 2 whatever the armour's slot count.
  const bool laserInFirstThree =
      fav.Weapon[0] == LaserRifle || fav.Weapon[1] == LaserRifle || fav.Weapon[2] == LaserRifle;
  // Comes first, so a laser carrier picking a cloak pack gets the forced energy pack, not the
  // cloak warning.
  if (laserInFirstThree && p != EnergyPack) return {PickOutcome::ForceEnergyPack, Msg::M2};
  if (fav.Armor != ArmorScout && p == CloakPack) return {PickOutcome::WarnOnly, Msg::M6};
  if (fav.Armor != ArmorScout && p == SatchelCharge) return {PickOutcome::WarnOnly, Msg::M7};
  if (fav.Armor == ArmorScout && p == InventoryStation) return {PickOutcome::WarnOnly, Msg::M8};
  if (fav.Armor == ArmorScout && (p == SpiderClampTurret || p == LandspikeTurret)) {
    return {PickOutcome::WarnOnly, Msg::M9};
  }
  // Takes every pack code from AntiAircraftBarrel upwards, with no upper bound.
  if (fav.Armor == ArmorScout && p >= AntiAircraftBarrel) return {PickOutcome::WarnOnly, Msg::M10};
  return {};
}

}  // namespace ks
