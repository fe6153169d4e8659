#pragma once
// The twenty favourites and the codes they are made of.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ks {

using ArmorKind = std::int16_t;   // 0 none, 1 Scout, 2 Assault, 3 Juggernaut
using WeaponCode = std::int16_t;  // 0..10, 0 = empty slot, or NoSlot
using PackCode = std::int16_t;    // 0..17, 0 = no pack
using GrenCode = std::int16_t;    // 0..5, 0 = no grenades

inline constexpr ArmorKind ArmorNone = 0;
inline constexpr ArmorKind ArmorScout = 1;
inline constexpr ArmorKind ArmorAssault = 2;
inline constexpr ArmorKind ArmorJuggernaut = 3;

// A weapon slot that the favourite's armour does not have.
inline constexpr WeaponCode NoSlot = 99;

// The weapons and packs that the loadout rules and the pictures tell apart (the catalogue lists
// every code with its token).
inline constexpr WeaponCode Blaster = 1;  // the first weapon
inline constexpr WeaponCode MissileLauncher = 6;
inline constexpr WeaponCode FusionMortar = 7;
inline constexpr WeaponCode LaserRifle = 10;  // the last weapon

inline constexpr PackCode AmmunitionPack = 1;  // the first pack
inline constexpr PackCode EnergyPack = 2;
inline constexpr PackCode CloakPack = 5;
inline constexpr PackCode SatchelCharge = 7;
inline constexpr PackCode InventoryStation = 8;  // the first of the deployable packs
inline constexpr PackCode SpiderClampTurret = 11;
inline constexpr PackCode LandspikeTurret = 12;
inline constexpr PackCode AntiAircraftBarrel = 13;  // the first of the turret barrels
inline constexpr PackCode ElfBarrel = 17;           // the last pack

inline constexpr GrenCode DamageGrenade = 1;

inline constexpr int FavCount = 20;
inline constexpr int MaxWeaponSlots = 5;

// Number of weapon slots an armour carries: Scout 3, Assault 4, Juggernaut 5, anything else 0.
constexpr int WeaponSlotCount(ArmorKind armor) {
  switch (armor) {
    case ArmorScout: return 3;
    case ArmorAssault: return 4;
    case ArmorJuggernaut: return 5;
    default: return 0;
  }
}

// One favourite. Name and LoadoutText are bytes as the game's file holds them (in the ANSI code
// page of the system the game runs on).
struct FavRecord {
  ArmorKind Armor = 0;
  std::string Name;
  PackCode Pack = 0;
  GrenCode Gren = 0;
  // Weapon[0] is the game's first weapon slot, Weapon[4] the fifth.
  std::array<WeaponCode, MaxWeaponSlots> Weapon{};
  // The loadout string as last read from the game; only the import writes and reads it.
  std::string LoadoutText;

  bool operator==(const FavRecord&) const = default;
};

// Whether two favourites hold the same loadout: armour, the weapon slots the armour has, pack and
// grenade. What stands in the slots above the armour's count never reaches the game.
inline bool SameLoadout(const FavRecord& a, const FavRecord& b) {
  if (a.Armor != b.Armor || a.Pack != b.Pack || a.Gren != b.Gren) return false;
  for (int k = 0; k < WeaponSlotCount(a.Armor); ++k) {
    if (a.Weapon[static_cast<std::size_t>(k)] != b.Weapon[static_cast<std::size_t>(k)]) return false;
  }
  return true;
}

// Whether two favourites hold the same name and loadout.
inline bool SameContent(const FavRecord& a, const FavRecord& b) {
  return a.Name == b.Name && SameLoadout(a, b);
}

// Exactly twenty favourites; index N is the game's favourite N. A value-initialised table is the
// fresh one: every number 0, every text empty.
using FavTable = std::array<FavRecord, FavCount>;

}  // namespace ks
