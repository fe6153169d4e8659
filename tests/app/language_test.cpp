/*
 * Checks the window's language tables. Each control property appears once with both texts filled,
 * chosen texts stay exactly as players see them, and armour labels and out-of-range lookups give
 * labels, empty pairs or nothing as the cases say. A last test checks that the read-me names each
 * button caption.
 */
#include "app/language.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "support/temp_dir.h"

namespace ks::lang {
namespace {

// Returns the first matching entry's English text, or its German text for any other language. A
// missing entry records a failure but lets the test go on with an empty text.
std::string_view TextOf(std::string_view control, Prop prop, LangIndex lang) {
  for (const auto& t : WindowTexts()) {
    if (t.control == control && t.prop == prop) return lang == LangEnglish ? t.english : t.german;
  }
  ADD_FAILURE() << "no text for " << control;
  return {};
}

TEST(LanguageTables, EachControlPropertyOnceAndNoTextEmpty) {
  std::set<std::pair<std::string_view, Prop>> seen;
  for (const auto& t : WindowTexts()) {
    // The set's insert reports false for a control and property pair already seen.
    EXPECT_TRUE(seen.insert({t.control, t.prop}).second) << t.control;
    EXPECT_FALSE(t.english.empty()) << t.control;
    EXPECT_FALSE(t.german.empty()) << t.control;
  }
}

// The texts players and screenshots know, typos and the swapped language tooltip included.
TEST(LanguageTables, TextsThatAreEasyToGetWrong) {
  EXPECT_EQ(TextOf("cmbGren", Prop::Tooltip, LangGerman), "Kicken um Granaten auszuwählen");
  EXPECT_EQ(TextOf("cmbLang", Prop::Tooltip, LangEnglish), "KLICKEN UM SPRACHE ZU ÄNDERN");
  EXPECT_EQ(TextOf("cmbLang", Prop::Tooltip, LangGerman), "CLICK TO CHANGE LANGUAGE");
  EXPECT_EQ(TextOf("cmdImport", Prop::Caption, LangGerman), "IMPORT T2");
  EXPECT_EQ(TextOf("cmdExport", Prop::Caption, LangGerman), "EXPORT T2");
  EXPECT_EQ(TextOf("picDrop", Prop::Tooltip, LangGerman), "Klicken zum auswählen");
  EXPECT_EQ(PackItems()[5].english, "CLOACK PACK");
  EXPECT_EQ(PackItems()[0].german, "-KEIN RUCKSACK!-");
  EXPECT_EQ(PackItems()[17].english, "BARREL: ELF TURRET");
  EXPECT_EQ(GrenItems()[0].german, "-KEINE GRANATEN!-");
  EXPECT_EQ(GrenItems()[5].english, "DEPLOYABLE CAMERA");
  EXPECT_EQ(WeaponPaletteTooltip(1).german, "[ MASCHIENENGEWEHR ]");
  EXPECT_EQ(WeaponPaletteTooltip(9).english, "[ SNIPER RIFLE ]");
  EXPECT_EQ(ArmourPaletteTooltip(1).german, "[ STURM RÜSTUNG ]");
}

TEST(LanguageTables, ArmourLabelsAndOutOfRangeLookups) {
  struct Case {
    ArmorKind armor;
    std::string_view english, german;
  };
  // 99 gets the same label as 0, while -1, 4, 98 and 100 below get no label at all.
  for (const Case& c :
       {Case{0, "-none-", "-keine-"}, Case{1, "SCOUT", "FLITZER"}, Case{2, "ASSAULT", "STURMRÜSTUNG"},
        Case{3, "JUGGERNAUT", "LEBENDE FESTUNG"}, Case{99, "-none-", "-keine-"}}) {
    auto label = ArmourLabel(c.armor);
    ASSERT_TRUE(label) << c.armor;
    EXPECT_EQ(label->english, c.english);
    EXPECT_EQ(Pick(*label, LangGerman), c.german);
  }
  for (ArmorKind other : {-1, 4, 98, 100}) EXPECT_FALSE(ArmourLabel(other)) << other;
  // Lookups past the end of the weapon or armour palette tables, or below 0, give an empty pair
  // rather than stopping.
  EXPECT_TRUE(WeaponPaletteTooltip(10).english.empty());
  EXPECT_TRUE(ArmourPaletteTooltip(3).english.empty());
  EXPECT_TRUE(ArmourPaletteTooltip(-1).german.empty());
}

// The read-me names the buttons as the window shows them in English, not by captions the window
// replaces at start-up.
TEST(LanguageTables, ReadmeNamesTheButtonsAsTheWindowShowsThem) {
  const std::string readme = test::ReadAll(KITSMITH_TEST_DATA "/../../readme.txt");
  // An empty read-me stops the test here, before the caption searches.
  ASSERT_FALSE(readme.empty());
  for (const auto& t : WindowTexts()) {
    // Only the captions of controls whose names start with cmd are looked for in the read-me.
    if (t.prop == Prop::Caption && t.control.starts_with("cmd")) {
      EXPECT_NE(readme.find(t.english), std::string::npos) << t.english;
    }
  }
}

}  // namespace
}  // namespace ks::lang
