#pragma once
// Favourite names in two forms. The game's file holds a name as a script string, with escapes
// (\" \\ \' \xHH) and colour codes (\c0..\c9, \cr, \cp, \co) that the game shows as colour, not as
// text. FavRecord::Name keeps that form, so that a name the player did not touch goes back byte for
// byte; the list and the name box show what the game shows.

#include <string>
#include <string_view>

namespace ks {

// The text the game shows for a stored name (code page bytes): escapes resolved, colour codes
// and other control bytes left out. Lenient with names that are no valid script string (a bare
// double quote, a backslash at the end): they show as they stand.
std::string ShownName(std::string_view stored);

// The stored form of `stored` after the player changed its shown text to `shown`: the part the
// player did not touch keeps its bytes, colour codes included (those inside the edited part stay
// where it begins; a lone backslash and an unknown \c or \x, which would join what now follows them,
// are written as what they show); typed characters get the game's escapes (" as \", a backslash as \\, a
// control byte as \xHH). Returns `stored` itself when `shown` is its shown text.
std::string EditedName(std::string_view stored, std::string_view shown);

// The name the game gives favourite `index` (0..19) when its own is empty: "Favorite 1" ..
// "Favorite 20".
std::string DefaultFavName(int index);

}  // namespace ks
