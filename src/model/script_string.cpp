/*
 * Reads and writes the game's script-string escapes. ReadScriptPiece decodes the single piece at
 * an index, and ScriptUnescape walks a string with it piece by piece. ScriptEscape goes the other
 * way, and what it writes reads back through ReadScriptPiece as the original bytes.
 */
#include "model/script_string.h"

namespace ks {
namespace {

// Either case counts, though ScriptEscape only writes uppercase.
bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Only called after IsHex, so any character that is not a digit or lowercase is taken as
// uppercase.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// The control bytes of the colour codes \c0 .. \c9: tab, line feed and carriage return are left out.
constexpr unsigned char ColourBytes[] = {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x0B, 0x0C, 0x0E};

}  // namespace

ScriptPiece ReadScriptPiece(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The byte is read unsigned, so bytes from 128 up come out as 128..255, never negative.
  if (c != '\\') return {1, c, true};
  if (i + 1 >= s.size()) return {1, '\\', false};
  const char d = s[i + 1];
  if (d == 'c') {
    if (i + 2 >= s.size()) return {2, 'c', false};
    const char k = s[i + 2];
    if (k >= '0' && k <= '9') return {3, ColourBytes[k - '0'], true};
    if (k == 'r') return {3, 0x0F, true};
    if (k == 'p') return {3, 0x10, true};
    if (k == 'o') return {3, 0x11, true};
    // Only two bytes are consumed, so in "\cz" the z is read next as its own piece.
    return {2, 'c', false};
  }
  if (d == 'x') {
    // The bounds test makes sure both digits exist. "\x41" gives 4*16+1 = 65, while "\x4" at the
    // end gives x and then 4.
    if (i + 3 < s.size() && IsHex(s[i + 2]) && IsHex(s[i + 3])) {
      return {4, HexValue(s[i + 2]) * 16 + HexValue(s[i + 3]), true};
    }
    return {2, 'x', false};
  }
  if (d == 't') return {2, '\t', true};
  if (d == 'n') return {2, '\n', true};
  if (d == 'r') return {2, '\r', true};
  const auto e = static_cast<unsigned char>(d);
  // Only the backslash is consumed, so the control byte after it becomes the next piece.
  if (e < 32) return {1, '\\', false};
  // \\, \", \' and any other escaped character: the character itself.
  return {2, e, true};
}

std::string ScriptUnescape(std::string_view stored) {
  std::string out;
  out.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size();) {
    const ScriptPiece p = ReadScriptPiece(stored, i);
    // Pieces that do not compile still add their byte, so the reading stays lenient.
    out += static_cast<char>(p.byte);
    i += p.length;
  }
  return out;
}

std::string ScriptEscape(std::string_view bytes) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() + 8);
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 32) {
      out += "\\x";
      out += Hex[c >> 4];
      out += Hex[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace ks
