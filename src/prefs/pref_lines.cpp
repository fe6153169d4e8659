/*
 * Recognizes and writes the favourite lines of ClientPrefs.cs, and converts between loadout
 * strings and the codes of a FavRecord. A loadout exists in two forms: the stored form, whose
 * fields are joined by the two characters backslash and t, and the field list LoadoutFields gives
 * once escapes are resolved. ParseFavString turns fields into codes and ComposeFavString turns
 * codes back into stored form. ExportedFavString and EditedLoadout carry over from LoadoutText
 * what the codes cannot hold, and ShowsWholeLoadout and UnknownItemsNote decide and describe when
 * a read loadout goes beyond the codes.
 */
#include "prefs/pref_lines.h"

#include <algorithm>
#include <cstddef>

#include "misc/ascii.h"
#include "misc/cp1252.h"
#include "model/catalogue.h"
#include "model/messages.h"
#include "model/script_string.h"

namespace ks {
namespace {

constexpr std::string_view NameKey = "$pref::FavNames";
constexpr std::string_view LoadoutKey = "$pref::Favorite";
constexpr std::string_view PrefPrefix = "$pref::";
// Two characters, a backslash and a t, not a tab byte: JoinFields and MinePart build stored text
// with it, which ScriptUnescape later turns back into a tab.
constexpr std::string_view Separator = "\\t";  // the stored form of the tab between fields

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The characters that may continue a variable name; RecognizeFavLine uses this to reject a longer
// name such as one with a third digit after the index.
bool IsNameChar(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

std::size_t SkipBlanks(std::string_view s, std::size_t i) {
  while (i < s.size() && IsBlank(s[i])) ++i;
  return i;
}

// The line from its first character that is no blank.
std::string_view Statement(std::string_view line) { return line.substr(SkipBlanks(line, 0)); }

// The value goes in unchanged, so callers pass it already in stored form: NameLine(3, "Sniper")
// gives $pref::FavNames3 = "Sniper";.
std::string WrittenLine(std::string_view key, int index, std::string_view value) {
  std::string line;
  line.reserve(key.size() + value.size() + 8);
  line += key;
  line += std::to_string(index);
  line += " = \"";
  line += value;
  line += "\";";
  return line;
}

// The token of a code, or EMPTY where the code lies outside its table: an empty item would leave
// the game a field of nothing.
std::string_view TokenOrEmpty(std::string_view token) { return token.empty() ? "tEMPTY" : token; }

// Only the three known words match, in any case; every other word, the game's default "Light
// Armor" among them, gives ArmorNone.
ArmorKind ArmorFromWord(std::string_view word) {
  if (EqualsNoCase(word, "Scout")) return ArmorScout;
  if (EqualsNoCase(word, "Assault")) return ArmorAssault;
  if (EqualsNoCase(word, "Juggernaut")) return ArmorJuggernaut;
  return ArmorNone;
}

// An item word against the catalogue's tokens, which begin with the t of the stored separator.
WeaponCode WeaponOf(std::string_view item) { return WeaponFromToken("t" + std::string(item)); }
PackCode PackOf(std::string_view item) { return PackFromToken("t" + std::string(item)); }
GrenCode GrenOf(std::string_view item) { return GrenFromToken("t" + std::string(item)); }
bool IsEmptyItem(std::string_view item) { return EqualsNoCase(item, "EMPTY"); }

// The armour counts only as the first pair; a lone "armor" field without its word does not.
bool HasArmourField(const std::vector<std::string>& fields) {
  return fields.size() >= 2 && EqualsNoCase(fields[0], "armor");
}

std::string JoinFields(const std::vector<std::string>& fields) {
  std::string s;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) s += Separator;
    s += ScriptEscape(fields[k]);
  }
  return s;
}

}  // namespace

// Each test skips leading blanks and tabs and compares the prefix without regard to case.
bool IsFavBlockStart(std::string_view line) { return StartsWithNoCase(Statement(line), FavBlockStart); }
bool IsFavBlockEnd(std::string_view line) { return StartsWithNoCase(Statement(line), FavBlockEnd); }
bool IsPrefLine(std::string_view line) { return StartsWithNoCase(Statement(line), PrefPrefix); }

FavLine RecognizeFavLine(std::string_view line) {
  FavLine fav;
  std::size_t i = SkipBlanks(line, 0);
  const std::string_view rest = line.substr(i);
  if (StartsWithNoCase(rest, NameKey)) {
    fav.kind = FavLineKind::Name;
  } else if (StartsWithNoCase(rest, LoadoutKey)) {
    fav.kind = FavLineKind::Loadout;
  } else {
    return {};
  }
  // FavoriteDefault0, the block's end line, fails the digit test below because a D follows the
  // key.
  i += NameKey.size();  // both keys are as long
  // One digit, or two beginning with 1: 0..19, as the game names them.
  if (i >= line.size() || !IsDigit(line[i])) return {};
  // Traces: "7" gives 7, "12" gives 10 + 2 = 12, and "25" or "05" return None because only a
  // leading 1 may take a second digit.
  int index = line[i++] - '0';
  if (i < line.size() && IsDigit(line[i])) {
    if (index != 1) return {};
    index = 10 + (line[i++] - '0');
  }
  if (i < line.size() && IsNameChar(line[i])) return {};  // a longer name: another variable
  i = SkipBlanks(line, i);
  if (i >= line.size() || line[i] != '=') return {};
  i = SkipBlanks(line, i + 1);
  if (i >= line.size() || line[i] != '"') return {};
  const std::size_t open = i;
  // The string ends at the first double quote no backslash escapes; a ";" and blanks may follow.
  auto statementEnd = [&line](std::size_t q) {
    std::size_t k = SkipBlanks(line, q + 1);
    if (k >= line.size() || line[k] != ';') return std::string_view::npos;
    return SkipBlanks(line, k + 1);
  };
  std::size_t close = open + 1;
  while (close < line.size() && line[close] != '"') close += line[close] == '\\' ? 2 : 1;
  if (close < line.size() && statementEnd(close) != std::string_view::npos) {
    // For example, a name line followed by a second assignment on the same line is not recognized,
    // so the export leaves that line alone.
    if (statementEnd(close) != line.size()) return {};  // more statements follow on the line
  } else {
    // Not a string the script reads (a bare double quote that Kitsmith once wrote into a name):
    // the value runs to the last double quote, so that the name comes back whole.
    close = line.find_last_of('"');
    if (close <= open || statementEnd(close) != line.size()) return {};
  }
  fav.index = index;
  // The value keeps its escapes; LoadoutFields or the caller resolves them.
  fav.value.assign(line.substr(open + 1, close - open - 1));
  return fav;
}

std::string NameLine(int index, std::string_view name) { return WrittenLine(NameKey, index, name); }
std::string LoadoutLine(int index, std::string_view loadout) {
  return WrittenLine(LoadoutKey, index, loadout);
}

// The armour prefix ends with a backslash and every catalogue token begins with t, so each join
// yields the stored separator: "armor\tScout\tweapon\tBlaster...".
std::string ComposeFavString(const FavRecord& fav) {
  std::string s;
  s.reserve(160);
  switch (fav.Armor) {
    case ArmorScout: s += "armor\\tScout\\"; break;
    case ArmorAssault: s += "armor\\tAssault\\"; break;
    case ArmorJuggernaut: s += "armor\\tJuggernaut\\"; break;
    default: break;
  }
  const int slots = WeaponSlotCount(fav.Armor);
  for (int k = 0; k < slots; ++k) {
    s += "tweapon\\";
    s += TokenOrEmpty(WeaponToken(fav.Weapon[static_cast<std::size_t>(k)]));
    s += '\\';
  }
  s += "tPack\\";
  s += TokenOrEmpty(PackToken(fav.Pack));
  s += "\\tGrenade\\";
  s += TokenOrEmpty(GrenToken(fav.Gren));
  s += "\\tMine\\tMine";
  return s;
}

std::string ComposeFavString(const FavTable& favs, int index) {
  return ComposeFavString(favs[static_cast<std::size_t>(index)]);
}

// There is one more field than there are tabs, and an empty loadout gives a single empty field.
std::vector<std::string> LoadoutFields(std::string_view loadout) {
  const std::string bytes = ScriptUnescape(loadout);
  std::vector<std::string> fields;
  for (std::size_t start = 0;;) {
    const std::size_t tab = bytes.find('\t', start);
    fields.push_back(bytes.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return fields;
}

std::string MinePart(std::string_view loadout) {
  const std::vector<std::string> fields = LoadoutFields(loadout);
  // Pairs are read from the armour pair on, so a mine word standing as an item is never taken as a
  // type.
  for (std::size_t k = HasArmourField(fields) ? 2 : 0; k < fields.size(); k += 2) {
    if (!EqualsNoCase(fields[k], "mine")) continue;
    std::string part = ScriptEscape(fields[k]);
    // A mine word that ends the string without an item comes back alone.
    if (k + 1 < fields.size()) part += std::string(Separator) + ScriptEscape(fields[k + 1]);
    return part;
  }
  return {};
}

std::string ExportedFavString(const FavRecord& fav) {
  std::string s = ComposeFavString(fav);
  const std::string mine = MinePart(fav.LoadoutText);
  if (mine.empty()) return s;
  constexpr std::string_view ComposedMine = "Mine\\tMine";
  // ComposeFavString always ends in "\tMine\tMine"; cutting its last 10 characters leaves the
  // trailing separator, and "mine\tEMPTY" as read then takes their place.
  s.resize(s.size() - ComposedMine.size());
  s += mine;
  return s;
}

std::optional<std::string> EditedLoadout(const FavRecord& fav) {
  if (WeaponSlotCount(fav.Armor) > 0) return ExportedFavString(fav);
  std::vector<std::string> fields = LoadoutFields(fav.LoadoutText);
  if (!HasArmourField(fields)) return std::nullopt;
  FavRecord read = fav;
  ParseFavString(read);
  // Only what the player changed replaces what was read: an item Kitsmith does not know reads as
  // 0 and must not become EMPTY because the grenade beside it was picked.
  auto put = [&fields](std::string_view type, std::string_view token) {
    // substr(1) drops the token's leading t: a pack code outside its table becomes the item
    // "EMPTY".
    const std::string item(TokenOrEmpty(token).substr(1));
    for (std::size_t k = 2; k + 1 < fields.size(); k += 2) {
      if (EqualsNoCase(fields[k], type)) {
        fields[k + 1] = item;
        return;
      }
    }
    // For example, "armor", "X", "weapon" is three fields; an empty item first keeps the appended
    // pair aligned as type and item.
    if (fields.size() % 2 != 0) fields.emplace_back();  // a trailing word without its item
    fields.emplace_back(type);
    fields.push_back(item);
  };
  if (fav.Pack != read.Pack) put("pack", PackToken(fav.Pack));
  if (fav.Gren != read.Gren) put("grenade", GrenToken(fav.Gren));
  return JoinFields(fields);
}

void ParseFavString(FavRecord& fav) {
  const std::vector<std::string> fields = LoadoutFields(fav.LoadoutText);
  // HasArmourField is tested here and again for the loop start, so a loadout without an armour
  // pair reads its pairs from field 0.
  fav.Armor = HasArmourField(fields) ? ArmorFromWord(fields[1]) : ArmorNone;
  fav.Weapon = {};
  fav.Pack = 0;
  fav.Gren = 0;
  const int slots = WeaponSlotCount(fav.Armor);
  int weapons = 0;
  bool pack = false, gren = false;
  for (std::size_t k = HasArmourField(fields) ? 2 : 0; k + 1 < fields.size(); k += 2) {
    const std::string& type = fields[k];
    const std::string& item = fields[k + 1];
    if (EqualsNoCase(type, "weapon")) {
      // Rows past the armour's slots are counted but dropped, which ShowsWholeLoadout then reports
      // as a difference.
      if (weapons < slots) fav.Weapon[static_cast<std::size_t>(weapons)] = WeaponOf(item);
      ++weapons;
    } else if (EqualsNoCase(type, "pack") && !pack) {
      fav.Pack = PackOf(item);
      pack = true;
    } else if (EqualsNoCase(type, "grenade") && !gren) {
      fav.Gren = GrenOf(item);
      gren = true;
    }
  }
}

bool ShowsWholeLoadout(const FavRecord& fav) {
  if (fav.LoadoutText.empty()) return true;
  FavRecord read = fav;
  ParseFavString(read);
  // An unknown armour always counts as not shown, whatever its items.
  if (WeaponSlotCount(read.Armor) == 0) return false;
  const std::vector<std::string> got = LoadoutFields(fav.LoadoutText);
  const std::vector<std::string> shown = LoadoutFields(ExportedFavString(read));
  // The four-iterator std::equal also requires equal field counts, so one extra or missing field,
  // or pairs in another order, gives false.
  return std::equal(got.begin(), got.end(), shown.begin(), shown.end(),
                    [](const std::string& a, const std::string& b) { return EqualsNoCase(a, b); });
}

std::string UnknownItemsNote(const FavRecord& fav, LangIndex lang) {
  const std::vector<std::string> fields = LoadoutFields(fav.LoadoutText);
  std::vector<std::string> names;
  // Names are kept in order of first appearance; empty and repeated names are skipped.
  auto add = [&names](std::string name) {
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(std::move(name));
    }
  };
  const bool armourField = HasArmourField(fields);
  const ArmorKind armor = armourField ? ArmorFromWord(fields[1]) : ArmorNone;
  if (!armourField) {
    add(std::string(Text(Msg::UnknownNoArmour, lang)));
  } else if (armor == ArmorNone) {
    add(fields[1]);
  }
  int weapons = 0;
  bool pack = false, gren = false, mine = false;
  std::size_t k = armourField ? 2 : 0;
  for (; k + 1 < fields.size(); k += 2) {
    const std::string& type = fields[k];
    const std::string& item = fields[k + 1];
    bool known = false;
    if (EqualsNoCase(type, "weapon")) {
      known = armor != ArmorNone && weapons < WeaponSlotCount(armor) &&
              (WeaponOf(item) != 0 || IsEmptyItem(item));
      ++weapons;
    } else if (EqualsNoCase(type, "pack")) {
      known = !pack && (PackOf(item) != 0 || IsEmptyItem(item));
      pack = true;
    } else if (EqualsNoCase(type, "grenade")) {
      known = !gren && (GrenOf(item) != 0 || IsEmptyItem(item));
      gren = true;
    } else if (EqualsNoCase(type, "mine")) {
      known = !mine;  // kept as read: Kitsmith has no mine choice
      mine = true;
    }
    // An unknown pair is named by its item, or by its type when the item is empty; EMPTY items are
    // never named.
    if (!known && !IsEmptyItem(item)) add(item.empty() ? type : item);
  }
  // After the loop, k points at a leftover word only when the field count leaves an odd one out
  // past the armour pair.
  if (k < fields.size()) add(fields[k]);  // a last word without its item
  if (armor != ArmorNone && weapons < WeaponSlotCount(armor)) {
    std::string rows(Text(Msg::UnknownWeaponRows, lang));
    // The message text must hold both {n} and {m}; each is replaced once with the rows read and
    // the armour's slots.
    rows.replace(rows.find("{n}"), 3, std::to_string(weapons));
    rows.replace(rows.find("{m}"), 3, std::to_string(WeaponSlotCount(armor)));
    add(rows);
  }
  std::string note(Text(Msg::UnknownNote, lang));
  for (std::size_t n = 0; n < names.size(); ++n) {
    if (n > 0) note += ", ";
    // The game's words are in the code page of its system, the window's texts in UTF-8.
    note += Cp1252ToUtf8(names[n]);
  }
  return note;
}

bool IsScriptStringBody(std::string_view name) {
  // ReadScriptPiece gives the length of the piece at i, a whole escape or one byte, and whether
  // the script compiles it.
  for (std::size_t i = 0; i < name.size();) {
    const ScriptPiece p = ReadScriptPiece(name, i);
    // A quote or a control byte at the start of a piece is rejected even when that piece reports
    // that it compiles.
    if (name[i] == '"' || static_cast<unsigned char>(name[i]) < 32 || !p.compiles) return false;
    i += p.length;
  }
  return true;
}

std::string ScriptSafeName(std::string_view name) {
  // A name that already compiles is returned unchanged, so escapes and colour codes the player
  // typed survive.
  if (IsScriptStringBody(name)) return std::string(name);
  std::string out;
  out.reserve(name.size() + 8);
  for (std::size_t i = 0; i < name.size();) {
    const ScriptPiece p = ReadScriptPiece(name, i);
    // A valid escape is copied whole so that its backslash is not doubled; for a"b each byte goes
    // through ScriptEscape alone and gives a\"b.
    if (name[i] == '\\' && p.compiles) {
      out += name.substr(i, p.length);
      i += p.length;
    } else {
      // A byte that breaks the script, or a backslash that starts no escape: escaped on its own.
      out += ScriptEscape(name.substr(i, 1));
      ++i;
    }
  }
  return out;
}

}  // namespace ks
