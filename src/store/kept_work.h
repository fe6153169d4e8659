#pragma once
// Work a forced end keeps for the next start, in the tool's folder (UnexportedPath). The file is an
// exchange file of the whole table, which IMPORT FILE and the previous version read, followed by a
// part of its own: each favourite the player changed, whole, with the name the game's file held for
// it when it was read. Taking it back then leaves every favourite the player did not change as the
// game saved it meanwhile.

#include <string>
#include <vector>

#include "misc/platform.h"
#include "model/app_state.h"
#include "model/outcome.h"

namespace ks {

struct KeptFav {
  int index = 0;
  // As the player left it. Its LoadoutText is the loadout the game's file held when it was read
  // (only the import writes it), so a modded favourite keeps what the window cannot show.
  FavRecord mine;
  std::string nameAsRead;  // the name the game's file held when it was read
};

struct KeptWork {
  bool ok = false;
  // False for a file of the previous version: the table alone, without what the game held.
  bool withBase = false;
  std::vector<KeptFav> favs;
  std::string notice;  // why the file could not be read
};

// Writes the work to UnexportedPath, replacing it only when complete: the table, and each favourite
// the player changed with its name as the game's file held it (state.asRead). No notice: there is no
// time to show one. False when it could not be written.
bool KeepWork(const AppState& state, const Platform& platform);

// Reads the kept file at `path`; the notice says why where it cannot.
KeptWork ReadKeptWork(const std::string& path, LangIndex lang);

// The kept favourites (their indexes) that the game's file, freshly imported into `fresh`, no longer
// holds as it did when they were read, and that the work would replace.
std::vector<int> ChangedInTheGameToo(const KeptWork& kept, const FavTable& fresh);

// Takes the kept work back into the freshly imported table: each favourite the player changed comes
// back and is marked changed; every other one stays as imported. The outcome's notice says what was
// taken back, or why nothing was.
Outcome TakeBackKeptWork(const KeptWork& kept, const std::string& path, AppState& state);

}  // namespace ks
