/*
 * Checks how pref lines are recognised, how loadout strings are composed, parsed and rewritten
 * after an edit, and how names are escaped for the script, each against fixed expected results.
 * Most tests walk a table of cases and stream the input or a label after every expectation, so a
 * failure names its own case. Every FavRecord comes from the Fav builder, whose chained pack, gren
 * and loadoutText calls set the fields these functions read. Round-trip tests pass composed or
 * written text straight back into the reader or parser.
 */
#include "prefs/pref_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "support/fav_builder.h"

namespace ks {
namespace {

using test::Fav;

// The forms the game's script reads: any case, blanks and tabs around "=" and ";", blanks before.
TEST(FavLineTest, RecognisesAssignmentsAsTheScriptReadsThem) {
  // kind None marks a line that is not a favourite assignment; index and value are compared only
  // for the other kinds.
  struct Case {
    std::string_view line;
    FavLineKind kind;
    int index;
    std::string_view value;
  };
  // Names accept indices 0 to 19, and Favorite accepts at least 17. Index 20, a leading zero,
  // three digits or a trailing letter are rejected, as are a missing semicolon, a missing closing
  // quote, a second statement on the same line and a commented-out line. The value is the text
  // between the first quote and the quote before the final semicolon, kept as written.
  const Case cases[] = {
      {R"($pref::FavNames0 = "x";)", FavLineKind::Name, 0, "x"},
      {R"($pref::FavNames19 = "x";)", FavLineKind::Name, 19, "x"},
      {R"($pref::Favorite0 = "x";)", FavLineKind::Loadout, 0, "x"},
      {R"($pref::Favorite17 = "x";)", FavLineKind::Loadout, 17, "x"},
      {R"($pref::FavNames6="Mortar Turtle HO"; )", FavLineKind::Name, 6, "Mortar Turtle HO"},
      {"\t $PREF::favorite4\t=  \"a\"\t;\t", FavLineKind::Loadout, 4, "a"},
      {R"($pref::favnames13 = "";)", FavLineKind::Name, 13, ""},
      {R"($pref::FavNames3 = "a"b\";)", FavLineKind::Name, 3, "a\"b\\"},  // old bare quotes come back whole
      {"$pref::FavNames7 =", FavLineKind::None, -1, ""},
      {R"($pref::FavNames3 = ";)", FavLineKind::None, -1, ""},
      {R"($pref::FavNames3 = "x")", FavLineKind::None, -1, ""},
      {R"($pref::FavNames3 = "x"; $pref::A = "1";)", FavLineKind::None, -1, ""},
      {R"($pref::FavNames20 = "x";)", FavLineKind::None, -1, ""},
      {R"($pref::FavNames07 = "x";)", FavLineKind::None, -1, ""},
      {R"($pref::FavNames100 = "x";)", FavLineKind::None, -1, ""},
      {R"($pref::FavNames1x = "x";)", FavLineKind::None, -1, ""},
      {R"($pref::FavoriteDefault0 = "0";)", FavLineKind::None, -1, ""},
      {R"($pref::FavCurrentSelect = "0";)", FavLineKind::None, -1, ""},
      {R"(// $pref::FavNames1 = "x";)", FavLineKind::None, -1, ""},
      {"", FavLineKind::None, -1, ""},
  };
  for (const Case& c : cases) {
    const FavLine got = RecognizeFavLine(c.line);
    EXPECT_EQ(got.kind, c.kind) << c.line;
    // Skipping index and value for None leaves the reader free to return anything in those fields
    // when it rejects a line.
    if (c.kind != FavLineKind::None) {
      EXPECT_EQ(got.index, c.index) << c.line;
      EXPECT_EQ(got.value, c.value) << c.line;
    }
  }
  // Leading blanks and any case are allowed, but the prefix must be exactly "$pref::", so
  // "$prefs::" fails.
  EXPECT_TRUE(IsPrefLine("  $PREF::Anything"));
  EXPECT_FALSE(IsPrefLine("$prefs::A = 1;"));
}

TEST(FavLineTest, WrittenValueReadsBackUnchanged) {
  // The names are empty, one holding a quote, a semicolon and a trailing backslash, and one of 200
  // characters. The indices cover one and two digits and both ends of the accepted range.
  for (const std::string& name : {std::string(""), std::string("a\"b;c\\"), std::string(200, 'x')}) {
    for (int index : {0, 9, 10, 19}) {
      // Whatever NameLine writes, the reader must give back exactly the original name and index.
      const std::string line = NameLine(index, name);
      const FavLine fav = RecognizeFavLine(line);
      EXPECT_EQ(fav.kind, FavLineKind::Name);
      EXPECT_EQ(fav.index, index);
      EXPECT_EQ(fav.value, name);
      // For LoadoutLine only the kind is checked, not the value.
      EXPECT_EQ(RecognizeFavLine(LoadoutLine(index, name)).kind, FavLineKind::Loadout);
    }
  }
}

TEST(FavLineTest, BlockMarkers) {
  // The start marker matches the FavCurrentSelect name in any case, after blanks, with a quoted or
  // bare value. A truncated name fails, and only FavoriteDefault0 ends the block.
  EXPECT_TRUE(IsFavBlockStart(R"($pref::FavCurrentSelect = "3";)"));
  EXPECT_TRUE(IsFavBlockStart(" $PREF::favcurrentselect = 3;"));
  EXPECT_FALSE(IsFavBlockStart("$pref::FavCurrentSelec"));
  EXPECT_TRUE(IsFavBlockEnd(R"($pref::FavoriteDefault0 = "0";)"));
  EXPECT_FALSE(IsFavBlockEnd(R"($pref::FavoriteDefault1 = "0";)"));
}

TEST(FavStringTest, ComposesTheGameForm) {
  // Worked example: armour 1 gives Scout, and weapon codes 1, 2 and 3 give Blaster, Chaingun and
  // Spinfusor. Scout writes three weapon rows, so the two 99 codes never appear. Pack 2 gives
  // Energy Pack and gren 1 gives Grenade.
  EXPECT_EQ(ComposeFavString(Fav(1, {1, 2, 3, 99, 99}).pack(2).gren(1)),
            R"(armor\tScout\tweapon\tBlaster\tweapon\tChaingun\tweapon\tSpinfusor\tPack\tEnergy Pack)"
            R"(\tGrenade\tGrenade\tMine\tMine)");
  // Under armour code 0, no armour pair and no weapon pairs are written, so all five weapon codes
  // are dropped.
  EXPECT_EQ(ComposeFavString(Fav(0, {5, 5, 5, 5, 5}).pack(3).gren(2)),
            R"(tPack\tRepair Pack\tGrenade\tConcussion Grenade\tMine\tMine)");
  // A code outside its table (a damaged file) never leaves an empty item.
  EXPECT_EQ(
      ComposeFavString(Fav(1, {11, 0, 99, 0, 0}).pack(18).gren(6)),
      R"(armor\tScout\tweapon\tEMPTY\tweapon\tEMPTY\tweapon\tEMPTY\tPack\tEMPTY\tGrenade\tEMPTY\tMine\tMine)");
  // The table overload composes from the codes of favs[7] and disregards its LoadoutText.
  FavTable favs{};
  favs[7] = Fav(3, {0, 8, 9, 10, 7}).pack(17).gren(5);
  favs[7].LoadoutText = "ignored";
  EXPECT_EQ(ComposeFavString(favs, 7), ComposeFavString(favs[7]));
}

TEST(FavStringTest, ParseGivesBackWhatWasComposed) {
  const FavRecord cases[] = {
      Fav(1, {1, 2, 3, 0, 0}).pack(2).gren(1),  Fav(1, {10, 0, 9, 0, 0}),
      Fav(2, {4, 5, 6, 7, 0}).pack(12).gren(3), Fav(3, {0, 8, 9, 10, 7}).pack(17).gren(5),
      Fav(3, {6, 7, 1, 2, 3}).pack(16).gren(4),
  };
  for (const FavRecord& want : cases) {
    FavRecord got;
    // Prefilling every weapon slot with 5 proves the parser clears slots the text does not fill,
    // such as slots 4 and 5 under Scout.
    got.Weapon = {5, 5, 5, 5, 5};
    got.LoadoutText = ComposeFavString(want);
    // ParseFavString reads LoadoutText and overwrites Armor, Weapon, Pack and Gren in place.
    ParseFavString(got);
    EXPECT_EQ(got.Armor, want.Armor) << got.LoadoutText;
    EXPECT_EQ(got.Weapon, want.Weapon) << got.LoadoutText;
    EXPECT_EQ(got.Pack, want.Pack) << got.LoadoutText;
    EXPECT_EQ(got.Gren, want.Gren) << got.LoadoutText;
  }
}

// Loadouts as the game reads them: fields split at tabs (escapes resolved case-sensitively), words
// compared without regard to case. Whatever Kitsmith cannot model gives 0 and is kept as read; what
// it knows is shown. `whole` says whether the window shows all of it; `note` what it names.
TEST(FavStringTest, ParseReadsWhatTheGameReads) {
  struct Case {
    const char* what;
    std::string text;
    FavRecord want;  // Armor, Weapon, Pack, Gren compared
    bool whole;
    std::string note;  // after "(?) Not shown: "
  };
  // This shared tail holds an EMPTY pack, grenade code 1 and the Mine pair.
  const std::string scoutTail = R"(\tPack\tEMPTY\tGrenade\tGrenade\tMine\tMine)";
  const Case cases[] = {
      {"saved by the game",
       R"(armor\tScout\tweapon\tBlaster\tweapon\tChaingun\tweapon\tEMPTY\tpack\tEnergy Pack\tgrenade\tGrenade\tmine\tEMPTY)",
       Fav(1, {1, 2, 0, 0, 0}).pack(2).gren(1), true, ""},
      {"words in any case", R"(ARMOR\tscout\tWeapon\tBLASTER\tweapon\tchaingun\tweapon\tEMPTY)" + scoutTail,
       Fav(1, {1, 2, 0, 0, 0}).gren(1), true, ""},
      {"a mod's armour and items: the known grenade shows",
       R"(armor\tPurebuild\tweapon\tConstruction Tool\tweapon\tM/I/S Tool\tpack\tMedium Floor\tgrenade\tGrenade\tmine\tMine)",
       Fav(0, {0, 0, 0, 0, 0}).gren(1), false, "Purebuild, Construction Tool, M/I/S Tool, Medium Floor"},
      {"the game's default", R"(armor\tLight Armor)", Fav(0, {0, 0, 0, 0, 0}), false, "Light Armor"},
      {"no armour word", R"(tPack\tEMPTY\tGrenade\tEMPTY\tmine\tSpike Mine)", Fav(0, {0, 0, 0, 0, 0}), false,
       "no armour word"},
      {"fewer weapon rows",
       R"(armor\tJuggernaut\tweapon\tBlaster\tweapon\tChaingun\tPack\tEMPTY\tGrenade\tGrenade\tMine\tMine)",
       Fav(3, {1, 2, 0, 0, 0}).gren(1), false, "2 of 5 weapon rows"},
      {"more weapon rows",
       R"(armor\tScout\tweapon\tBlaster\tweapon\tEMPTY\tweapon\tEMPTY\tweapon\tChaingun)" + scoutTail,
       Fav(1, {1, 0, 0, 0, 0}).gren(1), false, "Chaingun"},
      {"an extra pair",
       R"(armor\tScout\tweapon\tBlaster\tweapon\tEMPTY\tweapon\tEMPTY)" + scoutTail + R"(\tbeacon\tBeacon)",
       Fav(1, {1, 0, 0, 0, 0}).gren(1), false, "Beacon"},
      {"an unknown weapon",
       R"(armor\tScout\tweapon\tPlasma Cannon\tweapon\tEMPTY\tweapon\tEMPTY)" + scoutTail,
       Fav(1, {0, 0, 0, 0, 0}).gren(1), false, "Plasma Cannon"},
      {"\\T is the letter T, not a separator",
       R"(armor\TScout\tweapon\tBlaster\tweapon\tEMPTY\tweapon\tEMPTY)" + scoutTail, Fav(0, {0, 0, 0, 0, 0}),
       false, ""},
      {"\\x09 is a tab", R"(armor\x09Scout\tweapon\tBlaster\tweapon\tEMPTY\tweapon\tEMPTY)" + scoutTail,
       Fav(1, {1, 0, 0, 0, 0}).gren(1), true, ""},
      {"a long unknown item shifts nothing",
       "armor\\tScout\\tweapon\\t" + std::string(1200, 'x') + R"(\tweapon\tChaingun\tweapon\tEMPTY)" +
           scoutTail,
       Fav(1, {0, 2, 0, 0, 0}).gren(1), false, std::string(1200, 'x')},
  };
  for (const Case& c : cases) {
    // Starting from non-zero codes shows that the parser resets every field the text cannot
    // supply, instead of keeping old values.
    FavRecord got = Fav(2, {1, 2, 3, 4, 99}).pack(7).gren(3);
    got.LoadoutText = c.text;
    ParseFavString(got);
    EXPECT_EQ(got.Armor, c.want.Armor) << c.what;
    EXPECT_EQ(got.Weapon, c.want.Weapon) << c.what;
    EXPECT_EQ(got.Pack, c.want.Pack) << c.what;
    EXPECT_EQ(got.Gren, c.want.Gren) << c.what;
    // whole is false wherever something read is not modelled: an unknown armour, no armour word, a
    // weapon row count other than the armour's, an extra pair, or an unknown item.
    EXPECT_EQ(ShowsWholeLoadout(got), c.whole) << c.what;
    // The note is compared only when the case gives one. The \T case expects whole to be false but
    // checks no note.
    if (!c.note.empty()) {
      // substr(0, 5000) bounds the comparison; the 1200-character item still fits completely
      // inside it.
      EXPECT_EQ(UnknownItemsNote(got, LangEnglish).substr(0, 5000), "(?) Not shown: " + c.note) << c.what;
    }
  }
  // A record with no loadout text counts as whole.
  FavRecord nothing;
  EXPECT_TRUE(ShowsWholeLoadout(nothing)) << "no loadout line: nothing to keep";
  // The note's prefix follows the language argument, while the unknown item is quoted as read.
  EXPECT_EQ(UnknownItemsNote(Fav(0, {}).loadoutText(R"(armor\tLight Armor)"), LangGerman),
            "(?) Nicht gezeigt: Light Armor");
}

// The string an edit writes: whole from the codes under a known armour; under a mod's armour, the
// string as read with only the changed parts put in; nothing at all where it would hold no armour.
TEST(FavStringTest, EditedLoadoutNeverBreaksTheLine) {
  const std::string mod =
      R"(armor\tPurebuild\tweapon\tConstruction Tool\tpack\tMedium Floor\tgrenade\tGrenade\tmine\tMine\tbeacon\tBeacon)";
  struct Case {
    const char* what;
    FavRecord fav;
    std::optional<std::string> written;
  };
  // Grenade code 2 (Concussion Grenade) replaces only the grenade value inside the mod's string. A
  // missing pack pair is appended, and a known armour discards the mod text and composes from the
  // codes. Armour 0 with no armour word read gives nullopt. Juggernaut writes five EMPTY weapon
  // rows for out-of-range codes.
  const Case cases[] = {
      {"a mod's favourite, grenade changed", Fav(0, {}).gren(2).loadoutText(mod),
       R"(armor\tPurebuild\tweapon\tConstruction Tool\tpack\tMedium Floor\tgrenade\tConcussion Grenade\tmine\tMine\tbeacon\tBeacon)"},
      {"a mod's favourite without a pack pair, pack picked",
       Fav(0, {}).pack(3).loadoutText(R"(armor\tPurebuild\tweapon\tConstruction Tool)"),
       R"(armor\tPurebuild\tweapon\tConstruction Tool\tpack\tRepair Pack)"},
      {"a mod's favourite given a known armour", Fav(1, {1, 0, 0, 0, 0}).loadoutText(mod),
       R"(armor\tScout\tweapon\tBlaster\tweapon\tEMPTY\tweapon\tEMPTY\tPack\tEMPTY\tGrenade\tEMPTY\tmine\tMine)"},
      {"no armour word read, none known", Fav(0, {}).pack(2).loadoutText(R"(tPack\tEMPTY)"), std::nullopt},
      {"nothing read, no armour", Fav(0, {}).gren(1), std::nullopt},
      {"damaged codes", Fav(3, {99, 99, 99, 99, 99}),
       R"(armor\tJuggernaut\tweapon\tEMPTY\tweapon\tEMPTY\tweapon\tEMPTY\tweapon\tEMPTY\tweapon\tEMPTY\tPack\tEMPTY\tGrenade\tEMPTY\tMine\tMine)"},
  };
  for (const Case& c : cases) {
    // nullopt means EditedLoadout offers no string to write for the line.
    EXPECT_EQ(EditedLoadout(c.fav), c.written) << c.what;
  }
}

TEST(ScriptNameTest, OnlyNamesThatBreakTheScriptAreEscaped) {
  struct Case {
    const char* what;
    std::string name;
    std::string written;
  };
  // Recognised escapes are kept: \c with a digit or r, p or o, \x with two hex digits, and \", \\,
  // \n, \t and \'. Any other backslash is doubled. A bare quote gains a backslash, and an odd run
  // of trailing backslashes gains one more. A line feed or tab becomes \n or \t, other control
  // bytes become \x with two upper-case hex digits, and high bytes stay.
  const Case cases[] = {
      {"plain", "Heavy D", "Heavy D"},
      {"game escapes stay", R"(\c2Big \"Boss\" \\ \n\t\x41\cr\cp\co\')",
       R"(\c2Big \"Boss\" \\ \n\t\x41\cr\cp\co\')"},
      {"high bytes stay", "L\xE4ufer", "L\xE4ufer"},
      {"empty", "", ""},
      {"bare quote", R"(Say "hi")", R"(Say \"hi\")"},
      {"trailing odd backslash", R"(path\)", R"(path\\)"},
      {"trailing even backslashes stay", R"(path\\)", R"(path\\)"},
      {"three trailing backslashes", R"(a\\\)", R"(a\\\\)"},
      {"line feed from an exchange file", "two\nlines", R"(two\nlines)"},
      {"tab", "a\tb", R"(a\tb)"},
      {"carriage return and other control bytes", std::string("a\rb\x01", 4) + std::string(1, '\0'),
       R"(a\x0Db\x01\x00)"},
      {"invalid hex escape", R"(\xZ1)", R"(\\xZ1)"},
      {"invalid colour escape", R"(\cq)", R"(\\cq)"},
      {"backslash before a control byte", "a\\\n", R"(a\\\n)"},
      {"valid escapes kept beside a fix", R"(\c2"x")", R"(\c2\"x\")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScriptSafeName(c.name), c.written) << c.what;
    // IsScriptStringBody must be true exactly when escaping would leave the name unchanged.
    EXPECT_EQ(IsScriptStringBody(c.name), c.name == c.written) << c.what;
    // Escaping must always produce a body the check accepts, so every escaped output passes.
    EXPECT_TRUE(IsScriptStringBody(ScriptSafeName(c.name))) << c.what;
  }
}

}  // namespace
}  // namespace ks
