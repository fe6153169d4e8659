#include "model/names.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ks {
namespace {

// One piece of a stored name: its bytes in the stored form and the byte the game shows for it, or
// none (a colour code, a control byte).
struct Piece {
  std::size_t begin = 0;
  std::size_t length = 0;
  int shown = -1;  // the byte shown, -1 for a piece that shows nothing
};

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// A byte below 32 shows nothing: the game draws such bytes as colour changes.
int ShownByte(unsigned char b) { return b < 32 ? -1 : b; }

Piece NextPiece(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c != '\\') return {i, 1, ShownByte(c)};
  if (i + 1 >= s.size()) return {i, 1, '\\'};  // a backslash at the end stands for itself
  const char d = s[i + 1];
  if (d == 'c' && i + 2 < s.size()) {
    const char k = s[i + 2];
    if ((k >= '0' && k <= '9') || k == 'r' || k == 'p' || k == 'o') return {i, 3, -1};
  }
  if (d == 'x' && i + 3 < s.size() && IsHex(s[i + 2]) && IsHex(s[i + 3])) {
    const auto b = static_cast<unsigned char>(HexValue(s[i + 2]) * 16 + HexValue(s[i + 3]));
    return {i, 4, ShownByte(b)};
  }
  if (d == 't' || d == 'n' || d == 'r') return {i, 2, -1};
  const auto e = static_cast<unsigned char>(d);
  if (e < 32) return {i, 1, '\\'};
  // \\, \", \' and any other escaped character: the character itself.
  return {i, 2, e};
}

std::vector<Piece> Pieces(std::string_view s) {
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i < s.size();) {
    pieces.push_back(NextPiece(s, i));
    i += pieces.back().length;
  }
  return pieces;
}

void AppendEscaped(std::string& out, std::string_view typed) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  for (const char ch : typed) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 32) {
      out += "\\x";
      out += Hex[c >> 4];
      out += Hex[c & 0xF];
    } else {
      out += ch;
    }
  }
}

}  // namespace

std::string ShownName(std::string_view stored) {
  std::string shown;
  shown.reserve(stored.size());
  for (const Piece& p : Pieces(stored)) {
    if (p.shown >= 0) shown += static_cast<char>(p.shown);
  }
  return shown;
}

std::string EditedName(std::string_view stored, std::string_view shown) {
  const std::vector<Piece> pieces = Pieces(stored);
  const std::string old = ShownName(stored);
  if (old == shown) return std::string(stored);

  // The edit replaced old[prefix, old.size() - suffix) by shown[prefix, shown.size() - suffix).
  const std::size_t most = std::min(old.size(), shown.size());
  std::size_t prefix = 0;
  while (prefix < most && old[prefix] == shown[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < most - prefix && old[old.size() - 1 - suffix] == shown[shown.size() - 1 - suffix]) ++suffix;

  std::string out;
  out.reserve(stored.size() + shown.size());
  std::size_t k = 0;  // the piece
  std::size_t v = 0;  // visible pieces passed
  auto keep = [&](const Piece& p) {
    // A lone backslash and the unknown escapes \c and \x would join the bytes that now follow them
    // into another escape: they are written as what they show.
    const bool joins =
        p.shown >= 0 && stored[p.begin] == '\\' &&
        (p.length == 1 || (p.length == 2 && (stored[p.begin + 1] == 'c' || stored[p.begin + 1] == 'x')));
    if (joins) {
      AppendEscaped(out, std::string(1, static_cast<char>(p.shown)));
    } else {
      out.append(stored.substr(p.begin, p.length));
    }
  };
  // The untouched start, with the colour codes that follow it.
  for (; k < pieces.size() && (pieces[k].shown < 0 || v < prefix); ++k) {
    keep(pieces[k]);
    if (pieces[k].shown >= 0) ++v;
  }
  // The replaced part: its characters go, its colour codes stay where it begins.
  for (; k < pieces.size() && (pieces[k].shown < 0 || v < old.size() - suffix); ++k) {
    if (pieces[k].shown < 0) {
      keep(pieces[k]);
    } else {
      ++v;
    }
  }
  AppendEscaped(out, shown.substr(prefix, shown.size() - suffix - prefix));
  for (; k < pieces.size(); ++k) keep(pieces[k]);
  return out;
}

std::string DefaultFavName(int index) { return "Favorite " + std::to_string(index + 1); }

}  // namespace ks
