/*
 * Maps item codes to the game's loadout tokens and back. Each direction is one search over the
 * constant token tables.
 */
#include "model/catalogue.h"

#include <cstddef>

#include "misc/ascii.h"

namespace ks {
namespace {

template <std::size_t N>
std::string_view TokenOf(const std::array<std::string_view, N>& table, int code) {
  // A negative code, or one past the table's end, gives an empty view instead of indexing out of
  // range.
  if (code < 0 || static_cast<std::size_t>(code) >= N) return {};
  return table[static_cast<std::size_t>(code)];
}

template <std::size_t N>
std::int16_t CodeOf(const std::array<std::string_view, N>& table, std::string_view token) {
  for (std::size_t code = 0; code < N; ++code) {
    if (EqualsNoCase(token, table[code])) return static_cast<std::int16_t>(code);
  }
  // Index 0 of every table is "tEMPTY", so an unknown token and "tEMPTY" both give 0.
  return 0;
}

}  // namespace

std::string_view WeaponToken(WeaponCode code) { return TokenOf(WeaponTokens, code); }
std::string_view PackToken(PackCode code) { return TokenOf(PackTokens, code); }
std::string_view GrenToken(GrenCode code) { return TokenOf(GrenTokens, code); }

WeaponCode WeaponFromToken(std::string_view token) { return CodeOf(WeaponTokens, token); }
PackCode PackFromToken(std::string_view token) { return CodeOf(PackTokens, token); }
GrenCode GrenFromToken(std::string_view token) { return CodeOf(GrenTokens, token); }

}  // namespace ks
