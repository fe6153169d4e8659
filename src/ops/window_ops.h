#pragma once
// The window operations that the file subsystems call: all they may know of the window. The
// window (ui/) implements them; this layer lies below the file subsystems and knows only the model.

#include <string>
#include <string_view>

#include "model/app_state.h"
#include "model/names.h"

namespace ks {

class WindowOps {
 public:
  virtual ~WindowOps() = default;

  // Shows the text (already chosen for the language) with a beep and returns once the user has
  // pressed OK; on return the editing controls are unlocked, unless another panel still waits.
  virtual void ShowNotice(const std::string& text) = 0;
  virtual void LockControls() = 0;
  virtual void UnlockControls() = 0;
  // Shows the current favourite; does nothing before the first favourite has been selected.
  virtual void ShowFav() = 0;
  // Rebuilds the favourite list and selects (and so shows) the previously selected entry again.
  virtual void RefreshFavList() = 0;
  // The favourite list itself. Selecting an entry that exists and is not yet selected makes it the
  // current favourite, unlocks the controls and shows it.
  virtual void FavListClear() = 0;
  virtual void FavListAppend(const std::string& entry) = 0;
  virtual void FavListSelect(int index) = 0;
  virtual void ApplyLanguage() = 0;
};

// The mark after the name of a favourite that holds what the window cannot show; plain ASCII, the
// same bytes in every code page.
inline constexpr std::string_view UnknownItemsMark = " (?)";
// The mark after a favourite that differs from what the game's file holds: not yet in the game.
inline constexpr std::string_view UnexportedMark = " *";

// The list entry of favourite i: the number i + 1 in two digits, " : " and the name as the game
// shows it, then the mark where the favourite holds what the window cannot show.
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
