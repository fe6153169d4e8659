#include "model/names.h"

#include <gtest/gtest.h>

#include <string>

namespace ks {
namespace {

TEST(NamesTest, ShownAsTheGameShowsThem) {
  const std::pair<std::string, std::string> cases[] = {
      {R"(HO \"Heavy\" Farmer)", R"(HO "Heavy" Farmer)"},
      {R"(Light \\ Chaser)", R"(Light \ Chaser)"},
      {R"(It\'s me)", "It's me"},
      {R"(\c2Medium D)", "Medium D"},
      {R"(\c1Heavy D\c0)", "Heavy D"},
      {R"(\crA\cpB\coC)", "ABC"},
      {R"(\x41\x01b)", "Ab"},                // a byte; a control byte shows nothing
      {"Flag L\xE4ufer", "Flag L\xE4ufer"},  // Windows-1252 bytes as they are
      // Not valid script strings (names typed into older versions): shown as they stand.
      {R"(Say "hi")", R"(Say "hi")"},
      {"ends\\", "ends\\"},
      {R"(\c)", "c"},
      {"", ""},
  };
  for (const auto& [stored, shown] : cases) EXPECT_EQ(ShownName(stored), shown) << stored;
}

TEST(NamesTest, EditsKeepWhatThePlayerDidNotTouch) {
  struct Case {
    std::string stored, typed, expected;
  };
  const Case cases[] = {
      {R"(\c2Medium D)", "Medium D", R"(\c2Medium D)"},  // shown text unchanged: bytes unchanged
      {R"(HO \"Heavy\")", R"(HO "Heavy")", R"(HO \"Heavy\")"},
      {R"(\c2Medium D)", "Medium DX", R"(\c2Medium DX)"},
      {R"(\c2Medium D)", "Big Medium D", R"(\c2Big Medium D)"},
      {R"(\c1Heavy D\c0)", "Heavy", R"(\c1Heavy\c0)"},
      {R"(ab\c2cd)", "acd", R"(a\c2cd)"},  // a colour code inside the deleted part stays in place
      {R"(ab\c2cd)", "", R"(\c2)"},
      {"Plain", R"(Say "hi" \o/)", R"(Say \"hi\" \\o/)"},
      {R"(x\x41y)", "xAyz", R"(x\x41yz)"},
      {R"(It\'s)", "It's!", R"(It\'s!)"},
      {"", "new", "new"},
      // Pieces that would join what now follows them into another escape.
      {"ends\\", "ends\\x\"", R"(ends\\x\")"},
      {R"(\cx)", "c1", "c1"},
      {R"(\xq)", "x41", "x41"},
  };
  for (const Case& c : cases) {
    const std::string edited = EditedName(c.stored, c.typed);
    EXPECT_EQ(edited, c.expected) << c.stored << " -> " << c.typed;
    EXPECT_EQ(ShownName(edited), c.typed) << "the game shows what was typed";
  }
  // A control byte cannot stand in a script string as it is.
  EXPECT_EQ(EditedName("", "tab\there"), R"(tab\there)");
}

TEST(NamesTest, DefaultNamesAreTheGames) {
  EXPECT_EQ(DefaultFavName(0), "Favorite 1");
  EXPECT_EQ(DefaultFavName(19), "Favorite 20");
}

}  // namespace
}  // namespace ks
