// ParseFavString on any text: it never fails nor reads past the text, stores only codes of the
// tables, and what it read composes to a string that parses back to the same codes; an edited
// loadout is never written without its armour word.
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "prefs/pref_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ks;
  FavRecord fav;
  fav.LoadoutText.assign(reinterpret_cast<const char*>(data), size);
  ParseFavString(fav);
  if (const std::optional<std::string> edited = EditedLoadout(fav)) {
    fuzz::Require(LoadoutFields(*edited).size() >= 2, "an edited loadout keeps its armour field");
  }
  fuzz::Require(fav.Armor >= 0 && fav.Armor <= 3, "armour is 0..3");
  for (WeaponCode w : fav.Weapon) fuzz::Require(w >= 0 && w <= 10, "weapons are codes");
  fuzz::Require(fav.Pack >= 0 && fav.Pack <= 17 && fav.Gren >= 0 && fav.Gren <= 5,
                "pack and grenade are codes");
  if (fav.Armor == 0) return 0;
  FavRecord again;
  again.LoadoutText = ComposeFavString(fav);
  ParseFavString(again);
  fuzz::Require(again.Armor == fav.Armor && again.Pack == fav.Pack && again.Gren == fav.Gren,
                "armour, pack and grenade survive the round trip");
  for (int k = 0; k < WeaponSlotCount(fav.Armor); ++k) {
    fuzz::Require(again.Weapon[static_cast<std::size_t>(k)] == fav.Weapon[static_cast<std::size_t>(k)],
                  "the armour's weapon slots survive the round trip");
  }
  return 0;
}
