#pragma once
// The escapes of the game's script strings, read as its compiler reads them. Names and loadout
// strings are stored in this form; every reader of them goes through here, so that a name, a
// loadout and the check before writing agree on what a backslash means.

#include <cstddef>
#include <string>
#include <string_view>

namespace ks {

// One piece of a script string: a plain byte, or an escape and the byte it stands for.
struct ScriptPiece {
  std::size_t length = 1;  // bytes of the stored form
  int byte = 0;            // the byte the game holds for it
  // False where the script would not compile the piece as written: a lone backslash, one before a
  // control byte, \c or \x without their code. Such a piece stands for what follows its backslash
  // (or the backslash itself), as a lenient reading shows it.
  bool compiles = true;
};

// The piece that begins at s[i] (i < s.size()). Escape letters are compared case-sensitively,
// as the game does: \t is a tab, \T the letter T.
ScriptPiece ReadScriptPiece(std::string_view s, std::size_t i);

// The bytes the game holds for a stored string: escapes resolved, colour codes as their control
// bytes.
std::string ScriptUnescape(std::string_view stored);

// The stored form of raw bytes: backslash and double quote escaped, tab and line feed as \t and
// \n, any other byte below 32 as \xHH.
std::string ScriptEscape(std::string_view bytes);

}  // namespace ks
