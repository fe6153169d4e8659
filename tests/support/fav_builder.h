#pragma once
// A favourite for a test, built the same way everywhere: the armour and the five weapon slots, then
// by name whatever else the test cares about. Anything not set is 0 or empty, as in a fresh table.
//   FavRecord f = Fav(ArmorScout, {1, 0, 0, NoSlot, NoSlot}).pack(2).name("Sniper");

#include <array>
#include <ostream>
#include <string>
#include <utility>

#include "model/favs.h"
#include "support/print_fav.h"

namespace ks::test {

class Fav {
 public:
  Fav(ArmorKind armor, std::array<WeaponCode, MaxWeaponSlots> weapons) {
    fav_.Armor = armor;
    fav_.Weapon = weapons;
  }
  Fav& pack(PackCode pack) {
    fav_.Pack = pack;
    return *this;
  }
  Fav& gren(GrenCode gren) {
    fav_.Gren = gren;
    return *this;
  }
  Fav& name(std::string name) {
    fav_.Name = std::move(name);
    return *this;
  }
  Fav& loadoutText(std::string text) {
    fav_.LoadoutText = std::move(text);
    return *this;
  }

  operator FavRecord() const { return fav_; }

 private:
  FavRecord fav_;
};

// Readable failures where a built favourite is compared directly.
inline void PrintTo(const Fav& fav, std::ostream* os) { ks::PrintTo(static_cast<FavRecord>(fav), os); }

}  // namespace ks::test
