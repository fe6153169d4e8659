#include "window/text_fit.h"

#include <gtest/gtest.h>

#include <string>

namespace ks::window {
namespace {

// Every character 100 twips wide, lines 200 high: a line of 1000 twips holds ten characters.
TextSize Fixed(const std::string& s) {
  double chars = 0;
  for (char c : s) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return {chars * 100, 200};
}

bool ValidUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += len;
  }
  return true;
}

TEST(TextFitTest, CountsLinesAsAWordWrappingLabelBreaksThem) {
  const std::pair<std::string, int> cases[] = {
      {"", 1},
      {"0123456789", 1},
      {"01234 6789", 1},
      {"0123 5678 abc", 2},   // the third word goes to the next line
      {"one\r\ntwo", 2},      // CR LF is one break
      {"one\r\n\r\ntwo", 3},  // an empty line between
      {"a\nb\rc", 3},         // a lone LF or CR breaks too
      {"0123456789012", 1},   // a run wider than the line is not broken by counting
      {"ab 0123456789012 cd", 3},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(CountWrappedLines(text, 1000, Fixed), lines) << text;
}

TEST(TextFitTest, ShortTextsStayAsTheyAre) {
  const std::string text = "Successfully exported to \r\n/home/p/T2/ALL.KJZ";
  const FittedText fitted = FitText(text, 3000, 4, Fixed);
  EXPECT_EQ(fitted.text, text);
  EXPECT_EQ(fitted.lines, 2);
}

TEST(TextFitTest, ARunWiderThanALineIsShortenedInTheMiddleKeepingBothEnds) {
  const std::string path = "/home/player/.wine-t2/drive_c/Dynamix/Tribes2/exchange/from-clan/ALL.KJZ";
  const FittedText fitted = FitText("Successfully exported to \r\n" + path, 3000, 4, Fixed);
  ASSERT_EQ(fitted.lines, 2);
  const std::string shown = fitted.text.substr(fitted.text.find('/'));
  EXPECT_LE(Fixed(shown).width, 3000);
  EXPECT_GE(Fixed(shown).width, 2900) << "as much of the path as fits";
  EXPECT_TRUE(shown.starts_with("/home/player/"));
  EXPECT_TRUE(shown.ends_with("/ALL.KJZ"));
  EXPECT_NE(shown.find("\xE2\x80\xA6"), std::string::npos);
}

TEST(TextFitTest, TooManyLinesShortenTheWidestRunsUntilTheTextFits) {
  // Two paths that fit a line each, and a description: six lines at first.
  const std::string a(28, 'a'), b(29, 'b');
  const std::string text =
      "An unexpected error occured ?!\r\n" + a + "\r\nand\r\n" + b + ": cannot be opened";
  ASSERT_GT(CountWrappedLines(text, 3000, Fixed), 4);
  const FittedText fitted = FitText(text, 3000, 4, Fixed);
  EXPECT_LE(fitted.lines, 4);
  EXPECT_EQ(fitted.lines, CountWrappedLines(fitted.text, 3000, Fixed));
  EXPECT_NE(fitted.text.find("An unexpected error occured ?!\r\n"), std::string::npos) << "words stay whole";
}

TEST(TextFitTest, ShorteningNeverCutsACharacterAndStopsAtAFewCharacters) {
  std::string umlauts;
  for (int i = 0; i < 60; ++i) umlauts += "\xC3\xA4";  // "ä"
  for (double width : {1000.0, 300.0, 1.0}) {
    const FittedText fitted = FitText(umlauts, width, 1, Fixed);
    EXPECT_TRUE(ValidUtf8(fitted.text)) << width;
    EXPECT_GE(Fixed(fitted.text).width, 1300) << "at least twelve characters and the ellipsis stay";
  }
}

// A drop-down list's entry too wide for its field gets a smaller font until it fits, never below
// the smallest readable size; one that fits keeps the font's own.
TEST(TextFitTest, AnEntryTooWideForTheFieldGetsASmallerFont) {
  auto tenPerPoint = [](double points) { return points * 10; };  // an entry 10 units wide per point
  EXPECT_EQ(FittedPoints(8.25, 100, tenPerPoint), 8.25);
  EXPECT_EQ(FittedPoints(8.25, 70, tenPerPoint), 7.0);
  EXPECT_EQ(FittedPoints(8.25, 10, tenPerPoint), FittedMinPoints);
}

}  // namespace
}  // namespace ks::window
