#include "model/names.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "model/script_string.h"

namespace ks {
namespace {

// One piece of a stored name: its bytes in the stored form and the byte the game shows for it, or
// none (a colour code, a control byte).
struct Piece {
  std::size_t begin = 0;
  std::size_t length = 0;
  int shown = -1;  // the byte shown, -1 for a piece that shows nothing
};

// A byte below 32 shows nothing: the game draws such bytes as colour changes.
int ShownByte(int b) { return b < 32 ? -1 : b; }

Piece NextPiece(std::string_view s, std::size_t i) {
  const ScriptPiece p = ReadScriptPiece(s, i);
  return {i, p.length, ShownByte(p.byte)};
}

std::vector<Piece> Pieces(std::string_view s) {
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i < s.size();) {
    pieces.push_back(NextPiece(s, i));
    i += pieces.back().length;
  }
  return pieces;
}

void AppendEscaped(std::string& out, std::string_view typed) { out += ScriptEscape(typed); }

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
