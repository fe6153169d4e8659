#pragma once
// The state every subsystem reads: one value, passed by reference, never global.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/favs.h"

namespace ks {

using LangIndex = std::int16_t;  // 0 English, 1 German
inline constexpr LangIndex LangEnglish = 0;
inline constexpr LangIndex LangGerman = 1;

struct AppState {
  FavTable Favs{};
  std::int16_t CurrentFav = 0;
  // The game's root folder, UTF-8, ending with the native separator once start-up has passed.
  std::string GamePath;
  LangIndex Lang = LangEnglish;
  // False until an import from the game has succeeded, and again after one fails: exporting a
  // partly read table would overwrite the player's favourites with it.
  bool ImportSucceeded = false;
  // Per favourite: changed by the player since it was read from the game (a pick, a typed name,
  // LOAD PRESET, IMPORT FILE, a dropped file). Only a changed favourite is composed anew on export;
  // the others keep the game's lines byte for byte. Cleared by the import only.
  std::array<bool, FavCount> FavChanged{};
  // Per favourite: the game's file gave it an armour, item or field that Kitsmith does not know, so
  // the window cannot show all of it. Set by the import; while the favourite is not changed it is
  // kept as read, and the window says so.
  std::array<bool, FavCount> FavUnknownItems{};
  // The favourites as the last import read them: a name or a loadout that still equals its read
  // self keeps its line in the game's file byte for byte. Set by the import only.
  FavTable asRead{};

  // Whether the player changed the loadout of favourite `index` from what the import read.
  bool loadoutEdited(int index) const {
    if (index < 0 || index >= FavCount) return false;
    const auto i = static_cast<std::size_t>(index);
    return !SameLoadout(Favs[i], asRead[i]);
  }

  // Whether the window marks favourite `index` as holding what it cannot show: its loadout is kept
  // as read, until an edit with a known armour writes it whole as the window shows it. A rename
  // keeps the mark; so does an edit under an armour Kitsmith does not know, which changes only the
  // parts it knows.
  bool showsUnknownMark(int index) const {
    if (index < 0 || index >= FavCount) return false;
    const auto i = static_cast<std::size_t>(index);
    return FavUnknownItems[i] && (!loadoutEdited(index) || Favs[i].Armor == ArmorNone);
  }

  // Whether favourite `index` differs from what the game's file holds since the last import or
  // export: what the next EXPORT T2 would write. Without a whole import nothing is known of the file
  // (and nothing can be exported).
  bool differsFromGame(int index) const {
    if (!ImportSucceeded || index < 0 || index >= FavCount) return false;
    const auto i = static_cast<std::size_t>(index);
    return Favs[i].Name != asRead[i].Name || loadoutEdited(index);
  }

  // Whether any favourite holds what the game's file does not: work that is not yet in the game.
  bool hasUnexported() const {
    for (int i = 0; i < FavCount; ++i) {
      if (differsFromGame(i)) return true;
    }
    return false;
  }

  void markChanged(int index) {
    if (index < 0 || index >= FavCount) return;
    FavChanged[static_cast<std::size_t>(index)] = true;
  }

  // After the table was taken back or done again, a favourite counts as changed exactly while it
  // differs from the game's file.
  void markChangedAsDiffering() {
    for (int i = 0; i < FavCount; ++i) FavChanged[static_cast<std::size_t>(i)] = differsFromGame(i);
  }

  // The game's file now holds the table: what was written is what the next export compares with. A
  // loadout written whole is no longer one the window cannot show.
  void markExported() {
    for (int i = 0; i < FavCount; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (!FavChanged[k] && !differsFromGame(i)) continue;
      FavUnknownItems[k] = showsUnknownMark(i);
      asRead[k] = Favs[k];
      FavChanged[k] = false;
    }
  }

  FavRecord& current() { return Favs[static_cast<std::size_t>(CurrentFav)]; }
  const FavRecord& current() const { return Favs[static_cast<std::size_t>(CurrentFav)]; }
};

}  // namespace ks
