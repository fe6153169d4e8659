#pragma once
// The game's carrying rules, applied by the editor to the favourite being edited. Pure functions:
// they return what to do and which message to show; the window stores and shows.

#include <optional>

#include "model/favs.h"
#include "model/messages.h"

namespace ks {

enum class PickOutcome {
  Accept,           // store the pick, no message
  Refuse,           // show the message, store nothing
  ForceEnergyPack,  // show the message, then Pack := EnergyPack and store the pick
  WarnOnly,         // show the message; the picked pack stays stored (pack picks only)
};

struct PickResult {
  PickOutcome outcome = PickOutcome::Accept;
  std::optional<Msg> message;  // set unless Accept

  bool operator==(const PickResult&) const = default;
};

// Rewrites the loadout for a newly picked armour (kind 1..3), even when it is the same armour.
void ResetForArmor(FavRecord& fav, ArmorKind kind);

// Marks the weapon slots that the favourite's armour lacks (WeaponSlotCount) with NoSlot.
void TrimWeaponSlots(FavRecord& fav);

// What a server does to the favourite as it stands, where it does not buy it as saved: the line
// shown beside a favourite read from a file, which showing never mends. Nothing for an armour the
// rules do not know.
std::optional<Msg> ServerRuleNote(const FavRecord& fav);

// code is the picked weapon 1..10, for any of the favourite's slots: the rules do not depend on
// the slot.
PickResult CheckWeaponPick(const FavRecord& fav, WeaponCode code);

// pack is the picked pack; the caller has already stored it into fav.Pack.
PickResult CheckPackPick(const FavRecord& fav, PackCode pack);

}  // namespace ks
