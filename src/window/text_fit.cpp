#include "window/text_fit.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ks::window {
namespace {

constexpr const char* Ellipsis = "\xE2\x80\xA6";  // "…"
// A shortened run keeps at least this many characters: its start and end must still say what it is.
constexpr std::size_t MinKept = 12;

bool IsBreak(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// Byte offsets at which a UTF-8 character starts, and the end.
std::vector<std::size_t> CharStarts(const std::string& s) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  starts.push_back(s.size());
  return starts;
}

// The run with only its first and last characters, `kept` in all, and "…" between.
std::string KeepEnds(const std::string& run, const std::vector<std::size_t>& starts, std::size_t kept) {
  const std::size_t count = starts.size() - 1;
  const std::size_t head = (kept + 1) / 2;
  const std::size_t tail = kept - head;
  return run.substr(0, starts[head]) + Ellipsis + run.substr(starts[count - tail]);
}

// The run shortened in the middle to the most characters that fit `width` (never below MinKept).
std::string ShortenToWidth(const std::string& run, double width, const MeasureText& measure) {
  const std::vector<std::size_t> starts = CharStarts(run);
  const std::size_t count = starts.size() - 1;
  if (count <= MinKept || measure(run).width <= width) return run;
  std::size_t lo = MinKept, hi = count - 1;  // lo always fits or is the floor
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    if (measure(KeepEnds(run, starts, mid)).width <= width) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return KeepEnds(run, starts, lo);
}

// The text cut into runs without blanks or line breaks and the separators between them.
struct Piece {
  std::string text;
  bool run = false;
  std::string original;  // runs: before any shortening
};

std::vector<Piece> Pieces(const std::string& text) {
  std::vector<Piece> pieces;
  std::size_t i = 0;
  while (i < text.size()) {
    const bool run = !IsBreak(text[i]);
    std::size_t j = i;
    while (j < text.size() && IsBreak(text[j]) != run) ++j;
    std::string part = text.substr(i, j - i);
    pieces.push_back({part, run, part});
    i = j;
  }
  return pieces;
}

std::string Join(const std::vector<Piece>& pieces) {
  std::string out;
  for (const Piece& p : pieces) out += p.text;
  return out;
}

}  // namespace

int CountWrappedLines(const std::string& text, double width, const MeasureText& measure) {
  int lines = 0;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find_first_of("\r\n", start);
    const std::string paragraph =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Greedy, as a label wraps: each word goes on the line while it fits.
    std::string line;
    std::size_t pos = 0;
    while (pos <= paragraph.size()) {
      std::size_t blank = paragraph.find(' ', pos);
      if (blank == std::string::npos) blank = paragraph.size();
      const std::string word = paragraph.substr(pos, blank - pos);
      if (!word.empty()) {
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (line.empty() || measure(candidate).width <= width) {
          line = candidate;
        } else {
          ++lines;
          line = word;
        }
      }
      pos = blank + 1;
    }
    ++lines;
    if (end == std::string::npos) break;
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

FittedText FitText(const std::string& text, double width, int maxLines, const MeasureText& measure) {
  std::vector<Piece> pieces = Pieces(text);
  for (Piece& p : pieces) {
    if (p.run) p.text = ShortenToWidth(p.original, width, measure);
  }
  FittedText fitted{Join(pieces), CountWrappedLines(Join(pieces), width, measure)};
  // Still too many lines: take a quarter off the widest run that can still give some, until the
  // text fits or no run can.
  while (fitted.lines > maxLines) {
    Piece* widest = nullptr;
    double widestWidth = 0;
    for (Piece& p : pieces) {
      if (!p.run || CharStarts(p.text).size() - 1 <= MinKept + 1) continue;
      const double w = measure(p.text).width;
      if (w > widestWidth) {
        widest = &p;
        widestWidth = w;
      }
    }
    if (!widest) break;
    const std::string shorter = ShortenToWidth(widest->original, widestWidth * 0.75, measure);
    if (shorter == widest->text) break;
    widest->text = shorter;
    fitted = {Join(pieces), CountWrappedLines(Join(pieces), width, measure)};
  }
  return fitted;
}

double FittedPoints(double points, double room, const std::function<double(double points)>& widthAt) {
  constexpr double Step = 0.25;
  while (points > FittedMinPoints && widthAt(points) > room) points -= Step;
  return points;
}

}  // namespace ks::window
