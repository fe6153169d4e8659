#pragma once
// UTF-8 to code points and back, for the few places that count or cut text by character.

#include <string>
#include <string_view>

namespace ks {

// A byte that starts no well-formed sequence, or a sequence cut short, becomes U+FFFD and the
// decoding goes on at the next byte.
std::u32string Utf8ToCodePoints(std::string_view utf8);

void AppendUtf8(std::string& out, char32_t codePoint);
std::string CodePointsToUtf8(std::u32string_view codePoints);

}  // namespace ks
