#include "store/kept_work.h"

#include <cstddef>
#include <optional>
#include <string_view>

#include "misc/numbers.h"
#include "misc/text_file.h"
#include "model/messages.h"
#include "store/exchange.h"

namespace ks {
namespace {

// The first line of the part of our own; the previous version stops reading before it.
constexpr std::string_view BaseMarker = "[Kitsmith kept work 1]";
constexpr int ExchangeLineCount = 4 + FavCount;  // the exchange file's header and favourites
constexpr std::size_t FieldCount = 8;            // armour, pack, grenade and five weapons, after the index

// Names and loadouts are any bytes the game's file held; as hexadecimal they stay one line each.
std::string Hex(std::string_view bytes) {
  constexpr char Digits[] = "0123456789ABCDEF";
  std::string s;
  s.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    s += Digits[b >> 4];
    s += Digits[b & 15];
  }
  return s;
}

std::optional<std::string> FromHex(std::string_view hex) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes += static_cast<char>(hi * 16 + lo);
  }
  return bytes;
}

std::string NumbersLine(int index, const FavRecord& fav) {
  std::string line = std::to_string(index);
  for (int v : {static_cast<int>(fav.Armor), static_cast<int>(fav.Pack), static_cast<int>(fav.Gren)}) {
    line += '#' + std::to_string(v);
  }
  for (WeaponCode w : fav.Weapon) line += '#' + std::to_string(w);
  return line;
}

// The index and the eight numbers of a favourite; false on anything else.
bool ReadNumbers(std::string_view line, int& index, FavRecord& fav) {
  std::int16_t values[FieldCount + 1] = {};
  std::size_t n = 0;
  for (;;) {
    const std::size_t cut = line.find('#');
    const std::string_view field = line.substr(0, cut);
    if (n > FieldCount || field.empty()) return false;
    const LeadingNumber v = ReadLeadingNumber(field);
    if (v.overflow || std::to_string(v.value) != field) return false;
    values[n++] = v.value;
    if (cut == std::string_view::npos) break;
    line.remove_prefix(cut + 1);
  }
  if (n != FieldCount + 1 || values[0] < 0 || values[0] >= FavCount) return false;
  index = values[0];
  fav.Armor = values[1];
  fav.Pack = values[2];
  fav.Gren = values[3];
  for (std::size_t k = 0; k < fav.Weapon.size(); ++k) fav.Weapon[k] = values[4 + k];
  return true;
}

std::string Damaged(const std::string& path, LangIndex lang) {
  return std::string(Text(Msg::FileFailed, lang)) + "\r\n" + path +
         ": the kept work is damaged; nothing taken back";
}

}  // namespace

bool KeepWork(const AppState& state, const Platform& platform) {
  std::string error;
  std::vector<std::string> lines;
  if (std::optional<std::vector<std::string>> exchange = ExchangeFileLines(state, error)) {
    lines = std::move(*exchange);
  } else {
    // A favourite the exchange file cannot carry: the part of our own still holds all the work.
    lines.assign(ExchangeLineCount, std::string());
  }
  lines.emplace_back(BaseMarker);
  for (int i = 0; i < FavCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!state.FavChanged[k]) continue;
    lines.push_back(NumbersLine(i, state.Favs[k]));
    lines.push_back(Hex(state.Favs[k].Name));
    lines.push_back(Hex(state.Favs[k].LoadoutText));
    lines.push_back(Hex(state.asRead[k].Name));
  }
  return WriteLinesAtomically(UnexportedPath(platform), lines);
}

KeptWork ReadKeptWork(const std::string& path, LangIndex lang) {
  KeptWork kept;
  FileError why;
  std::optional<LineReader> in = LineReader::open(path, ToolFileReadCap, &why);
  if (!in) {
    kept.notice = FailureNotice(Msg::FileFailed, lang, why);
    return kept;
  }
  std::string line;
  int n = 0;
  while (n < ExchangeLineCount && in->readLine(line)) ++n;
  if (!in->readLine(line) || line != BaseMarker) {
    // The previous version's file: the exchange reader takes it, and says what is wrong with it.
    kept.ok = true;
    return kept;
  }
  kept.withBase = true;
  while (in->readLine(line)) {
    KeptFav fav;
    std::string name, loadout, nameAsRead;
    std::optional<std::string> decoded[3];
    if (!ReadNumbers(line, fav.index, fav.mine) || !in->readLine(name) || !in->readLine(loadout) ||
        !in->readLine(nameAsRead) || !(decoded[0] = FromHex(name)) || !(decoded[1] = FromHex(loadout)) ||
        !(decoded[2] = FromHex(nameAsRead))) {
      kept.notice = Damaged(path, lang);
      return kept;
    }
    fav.mine.Name = std::move(*decoded[0]);
    fav.mine.LoadoutText = std::move(*decoded[1]);
    fav.nameAsRead = std::move(*decoded[2]);
    kept.favs.push_back(std::move(fav));
  }
  kept.ok = true;
  return kept;
}

std::vector<int> ChangedInTheGameToo(const KeptWork& kept, const FavTable& fresh) {
  std::vector<int> both;
  for (const KeptFav& k : kept.favs) {
    const FavRecord& now = fresh[static_cast<std::size_t>(k.index)];
    const bool gameKeptIt = now.Name == k.nameAsRead && now.LoadoutText == k.mine.LoadoutText;
    // Already what the player left: the work reached the game (an export before the end).
    const bool alreadyThere = now.Name == k.mine.Name && SameContent(now, k.mine);
    if (!gameKeptIt && !alreadyThere) both.push_back(k.index);
  }
  return both;
}

Outcome TakeBackKeptWork(const KeptWork& kept, const std::string& path, AppState& state) {
  if (!kept.ok) return {false, kept.notice};
  if (!kept.withBase) return RestoreUnexported(path, state);
  for (const KeptFav& k : kept.favs) {
    FavRecord& fav = state.Favs[static_cast<std::size_t>(k.index)];
    if (fav.Name == k.mine.Name && SameContent(fav, k.mine)) continue;
    fav = k.mine;
    state.markChanged(k.index);
  }
  return {true, std::string(Text(Msg::FileImported, state.Lang)) + "\r\n" + path};
}

}  // namespace ks
