#pragma once
// The favourite lines of the game's ClientPrefs.cs and the loadout strings inside them, read as the
// game reads the file: as script, whose variable names and words compare without regard to case,
// with blanks and tabs anywhere between the parts of a statement.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/app_state.h"
#include "model/favs.h"

namespace ks {

// The lines around the favourite lines as the game writes them; the export adds missing lines
// between the two.
inline constexpr std::string_view FavBlockStart = "$pref::FavCurrentSelect";
inline constexpr std::string_view FavBlockEnd = "$pref::FavoriteDefault0";

bool IsFavBlockStart(std::string_view line);
bool IsFavBlockEnd(std::string_view line);

// Whether the line is a statement on a $pref:: variable (any case, blanks before it allowed). A file
// without any is not the game's preferences.
bool IsPrefLine(std::string_view line);

enum class FavLineKind { None, Name, Loadout };

struct FavLine {
  FavLineKind kind = FavLineKind::None;
  int index = -1;     // the favourite number 0..19 when kind is not None
  std::string value;  // what stands between the double quotes, as stored
};

// A whole-line assignment to $pref::FavNamesN or $pref::FavoriteN (N 0..19 without a leading
// zero): the name in any case, blanks and tabs before it, around "=" and before and after ";". The
// value runs from the first double quote after "=" to the last one on the line, so that a stored
// name with a bare double quote in it comes back whole. Any other line is None.
FavLine RecognizeFavLine(std::string_view line);

// The written forms: key, " = ", the value between double quotes, ";".
std::string NameLine(int index, std::string_view name);
std::string LoadoutLine(int index, std::string_view loadout);

// The loadout string of one favourite, built from its codes only (LoadoutText is not read). A code
// outside its table is written as the game's empty item, EMPTY.
std::string ComposeFavString(const FavRecord& fav);
std::string ComposeFavString(const FavTable& favs, int index);

// The fields of a loadout string as the game reads them: escapes resolved (case-sensitively: \T is
// the letter T), split at tabs. "armor\tScout\tweapon\tBlaster" gives four fields.
std::vector<std::string> LoadoutFields(std::string_view loadout);

// The mine part of a loadout string as read ("mine\tEMPTY", "Mine\tMine"): the first pair whose type
// word is "mine" in any case, in the stored form; empty when there is none.
std::string MinePart(std::string_view loadout);

// The loadout string the export writes for a favourite with a known armour that the player
// changed: composed from its codes, with the mine part it was read with (Kitsmith has no mine
// choice, so "no mine" stays "no mine").
std::string ExportedFavString(const FavRecord& fav);

// The loadout string the export writes for a favourite whose loadout the player edited, or nothing
// when any string written would lack the armour word the server needs (no armour known and none
// read): the line then stays as read. A known armour gives ExportedFavString; an armour Kitsmith
// does not know (a mod's) keeps the loadout as read, with only the parts the player changed (pack,
// grenade) put in.
std::optional<std::string> EditedLoadout(const FavRecord& fav);

// Sets Armor, Weapon, Pack and Gren of the record from its LoadoutText as the game reads it: the
// armour when it is one of the three, the weapon rows in order up to the armour's slots, the first
// pack and the first grenade; anything Kitsmith does not know gives 0. Never fails: a loadout it
// cannot model is kept as read (see ShowsWholeLoadout).
void ParseFavString(FavRecord& fav);

// Whether Kitsmith shows the whole of the loadout it read: nothing was read, or the game reads the
// same fields from the string the favourite's codes give (words compared without regard to case).
// False for armours, items, rows or fields Kitsmith does not know (a mod's, the game's default
// "Light Armor").
bool ShowsWholeLoadout(const FavRecord& fav);

// The line under the name of a favourite marked "(?)": what of its loadout the window cannot show
// (an unknown armour or item, extra rows, missing weapon rows), in the language; UTF-8.
std::string UnknownItemsNote(const FavRecord& fav, LangIndex lang);

// True when the name may stand between the double quotes of the game's script as it is: no bare
// double quote, no byte below 32, and every backslash starts an escape the script compiles
// (\xHH, \c0..\c9, \cr, \cp, \co, or a backslash and any other printable byte).
bool IsScriptStringBody(std::string_view name);

// The name made safe to stand between double quotes in the game's script. A valid body is
// returned byte for byte; otherwise each byte that breaks the script is escaped as the game
// escapes it: " as \", a backslash that starts no valid escape as \\, line feed as \n, tab as
// \t, any other byte below 32 as \xHH. Valid escapes in the name stay as they are.
std::string ScriptSafeName(std::string_view name);

}  // namespace ks
