#pragma once
// The tooltips of the pictures: a picture alone does not tell a newcomer which weapon it is.

#include "model/app_state.h"
#include "model/favs.h"
#include "window/main_form.h"

namespace ks::window {

// Names on the armour, weapon-slot and pack pictures what they show of `shown` (null before a
// favourite is shown: the general hints stay), followed by what a click does; names the items on
// the open palette's pictures (`paletteKind` 1 armour, 2 weapons). In the language `lang`.
void NamePictures(MainForm& form, const FavRecord* shown, int paletteKind, LangIndex lang);

}  // namespace ks::window
