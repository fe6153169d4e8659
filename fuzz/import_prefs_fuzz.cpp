// The import from the game, on whole-file bytes: whatever the file holds, the import ends either
// with no notice, or with exactly one import-error notice (with the file and the reason after it);
// it never asks to end the tool while the file exists.
#include <unistd.h>

#include "fuzz_support.h"
#include "model/messages.h"
#include "model/names.h"
#include "prefs/import_export.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ks;
  const std::string root = fuzz::Scratch() + "/game/";
  fuzz::WriteBytes(root + "gamedata/base/prefs/ClientPrefs.cs", reinterpret_cast<const char*>(data), size);
  AppState state;
  state.GamePath = root;
  test::ShownNotices notices;
  const ImportOutcome outcome = notices.take(ImportFavs(state));
  fuzz::Require(!outcome.gameMissing, "an existing file never ends the program");
  fuzz::Require(outcome.ok == state.ImportSucceeded, "the outcome says whether the import succeeded");
  if (state.ImportSucceeded) {
    fuzz::Require(notices.notices.empty(), "a successful import shows nothing");
    for (const FavRecord& f : state.Favs) {
      fuzz::Require(f.Armor >= 0 && f.Armor <= 3, "armour is a parsed code");
      fuzz::Require(f.Pack >= 0 && f.Pack <= 17 && f.Gren >= 0 && f.Gren <= 5, "pack and grenade are codes");
      // The name box shows ShownName and hands back what the player leaves there: a name nobody
      // typed in keeps its bytes, and what is typed is what the game will show.
      const std::string shown = ShownName(f.Name);
      fuzz::Require(EditedName(f.Name, shown) == f.Name, "an untouched name keeps its bytes");
      fuzz::Require(ShownName(EditedName(f.Name, shown + "x\"")) == shown + "x\"", "typing shows as typed");
    }
  } else {
    fuzz::Require(notices.notices.size() == 1, "a failed import shows exactly one notice");
    fuzz::Require(notices.notices[0].rfind(Text(Msg::ImportFailed, state.Lang), 0) == 0,
                  "the import-error notice");
  }
  return 0;
}
