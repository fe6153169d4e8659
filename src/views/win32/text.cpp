/*
 * Converts text between UTF-8, UTF-16 and the system's ANSI code page through the Win32 conversion
 * calls. Each conversion calls the API twice: first with no buffer to learn the output length,
 * then to fill a string of exactly that length.
 */
#include "views/win32/text.h"

#include <windows.h>

namespace ks::views::win32 {
namespace {

std::wstring ToWide(UINT codePage, std::string_view bytes) {
  // Empty input returns at once, since a zero input length makes the API report failure.
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  // For example, two UTF-8 bytes for "é" give n = 1 UTF-16 unit.
  const int n = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), size, out.data(), n);
  return out;
}

}  // namespace

std::wstring Widen(std::string_view utf8) { return ToWide(CP_UTF8, utf8); }

std::wstring FromAnsi(std::string_view bytes) { return ToWide(CP_ACP, bytes); }

std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

std::string ToAnsi(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // Written in place of any character the ANSI code page cannot show.
  const char fallback = '?';
  // Best-fit would store "A" for "Ā" and so change the name behind the player's back.
  const int n =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, &fallback, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, out.data(), n, &fallback, nullptr);
  return out;
}

}  // namespace ks::views::win32
