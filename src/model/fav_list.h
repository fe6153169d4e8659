#pragma once
// The favourite list's entries.

#include <string>
#include <string_view>

#include "model/app_state.h"
#include "model/names.h"

namespace ks {

// The mark after the name of a favourite that holds what the window cannot show; plain ASCII, the
// same bytes in every code page.
inline constexpr std::string_view UnknownItemsMark = " (?)";
// The mark after a favourite that differs from what the game's file holds: not yet in the game.
inline constexpr std::string_view UnexportedMark = " *";

// The list entry of favourite i: the number i + 1 in two digits, " : " and the name as the game
// shows it, then the mark where the favourite holds what the window cannot show, and the mark where
// it is not yet in the game.
inline std::string FavListEntry(const AppState& state, int i) {
  std::string entry;
  const int n = i + 1;
  if (n < 10) entry += '0';
  entry += std::to_string(n);
  entry += " : ";
  entry += ShownName(state.Favs[static_cast<std::size_t>(i)].Name);
  if (state.showsUnknownMark(i)) entry += UnknownItemsMark;
  if (state.differsFromGame(i)) entry += UnexportedMark;
  return entry;
}

}  // namespace ks
