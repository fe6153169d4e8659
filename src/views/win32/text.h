#pragma once
// Text at the Win32 edge: UTF-8 inside the program, UTF-16 at the API, and favourite names in the
// system's ANSI code page, as the game stores them.

#include <string>
#include <string_view>

namespace ks::views::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

// A favourite name's bytes as the system's ANSI code page shows them.
std::wstring FromAnsi(std::string_view bytes);
// Typed text as ANSI bytes; a character the code page lacks becomes '?', never a look-alike.
std::string ToAnsi(std::wstring_view wide);

}  // namespace ks::views::win32
