#include "store/preset.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "misc/numbers.h"
#include "misc/paths.h"
#include "misc/regular_file.h"
#include "misc/text_file.h"
#include "model/messages.h"

namespace ks {
namespace {

// The window keeps CurrentFav within the table; a stray index must not reach past it.
bool ValidFav(const AppState& state) { return state.CurrentFav >= 0 && state.CurrentFav < FavCount; }

std::string Notice(Msg id, LangIndex lang) { return std::string(Text(id, lang)); }

// One leading blank for zero and above, a "-" below: the form the file has always had.
std::string NumberLine(std::int16_t value) {
  return value >= 0 ? " " + std::to_string(value) : std::to_string(value);
}

}  // namespace

std::string PresetPath(const Platform& platform) { return JoinFile(platform.toolFolder(), PresetFileName); }

Outcome SavePreset(const AppState& state, const Platform& platform) {
  if (!ValidFav(state)) return {};
  const FavRecord& fav = state.current();
  // A CR inside the name would split its line, and the next load would delete the preset as
  // damaged; refuse instead of writing a file that cannot be read back.
  if (fav.Name.find('\r') != std::string::npos) return {false, Notice(Msg::PresetSaveFailed, state.Lang)};
  std::vector<std::string> lines;
  lines.reserve(9);
  lines.push_back(NumberLine(fav.Armor));
  lines.push_back(fav.Name);
  lines.push_back(NumberLine(fav.Gren));  // grenade before pack in this file
  lines.push_back(NumberLine(fav.Pack));
  for (WeaponCode w : fav.Weapon) lines.push_back(NumberLine(w));
  FileError why;
  if (!WriteLinesAtomically(PresetPath(platform), lines, nullptr, &why)) {
    return {false, FailureNotice(Msg::PresetSaveFailed, state.Lang, why)};
  }
  return {true, Notice(Msg::PresetSaved, state.Lang)};
}

Outcome LoadPreset(AppState& state, const Platform& platform) {
  if (!ValidFav(state)) return {};
  const std::string path = PresetPath(platform);
  FileError why;
  std::optional<LineReader> reader = LineReader::open(path, ToolFileReadCap, &why);
  if (!reader) return {false, FailureNotice(Msg::PresetMissing, state.Lang, why)};
  FavRecord& fav = state.current();
  std::string line;
  // Each field is stored as soon as its line is read, so a damaged file leaves the fields before
  // the damage replaced and the rest as they were.
  auto number = [&](std::int16_t& field) {
    if (!reader->readLine(line)) return false;
    const LeadingNumber n = ReadLeadingNumber(line);
    if (n.overflow) return false;
    field = n.value;
    return true;
  };
  auto text = [&](std::string& field) {
    if (!reader->readLine(line)) return false;
    field = line;
    return true;
  };
  // Whatever the file gave is the player's change to this favourite, a damaged file's part too.
  state.markChanged(state.CurrentFav);
  const bool ok = number(fav.Armor) && text(fav.Name) && number(fav.Gren) && number(fav.Pack) &&
                  number(fav.Weapon[0]) && number(fav.Weapon[1]) && number(fav.Weapon[2]) &&
                  number(fav.Weapon[3]) && number(fav.Weapon[4]);
  if (ok) return {true, {}};

  reader.reset();
  // Only a damaged file goes; whatever else may stand there by now is not ours to delete.
  (void)RemoveRegularFile(path);
  return {false, Notice(Msg::PresetDamaged, state.Lang)};
}

}  // namespace ks
