#pragma once
// Fitting a text into a label of fixed width: how many lines it wraps to, and shortening a long
// unbreakable run (a path) in the middle so that it fits.

#include <functional>
#include <string>

#include "window/controls.h"

namespace ks::window {

using MeasureText = std::function<TextSize(const std::string& utf8)>;

struct FittedText {
  std::string text;  // the text, with runs too wide shortened in the middle by "…"
  int lines = 1;     // lines it wraps to
};

// Wraps `text` (UTF-8, lines broken by CR LF, CR or LF) into lines no wider than `width`, breaking
// at blanks as a word-wrapping label does. A run without blanks wider than a line is shortened in
// the middle to fit one line; when the text still needs more than `maxLines`, the widest runs are
// shortened further, down to a few characters each, to bring it within.
FittedText FitText(const std::string& text, double width, int maxLines, const MeasureText& measure);

// How many lines the text wraps to, as above, without shortening anything.
int CountWrappedLines(const std::string& text, double width, const MeasureText& measure);

// The point size a drop-down list's field shows an entry in, in both views: its font's own, or a
// smaller one where the entry is wider than `room`. A smaller font rather than a cut name: every
// entry must be readable, down to FittedMinPoints. `widthAt` measures the entry at a point size, in
// the units of `room`.
inline constexpr double FittedMinPoints = 5.0;
double FittedPoints(double points, double room, const std::function<double(double points)>& widthAt);

}  // namespace ks::window
