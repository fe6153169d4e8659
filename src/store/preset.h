#pragma once
// The preset: one favourite's armour, name, pack, grenade and five weapon slots, kept in
// preset.dat in the tool's folder and copied into whichever favourite is being edited.

#include <string>

#include "misc/platform.h"
#include "model/app_state.h"
#include "model/outcome.h"

namespace ks {

inline constexpr const char* PresetFileName = "preset.dat";

// The preset file's path in this tool's folder.
std::string PresetPath(const Platform& platform);

// Writes the current favourite into the preset file (replacing it whole, so a failed save keeps the
// previous preset); the notice says how it went.
Outcome SavePreset(const AppState& state, const Platform& platform);

// Copies the preset into the current favourite field by field. A missing preset changes nothing;
// a damaged one (too few lines, a number outside 16 bits) keeps the fields read so far, is deleted
// and reported. No notice when it was read whole.
Outcome LoadPreset(AppState& state, const Platform& platform);

}  // namespace ks
