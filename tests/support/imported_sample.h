#pragma once
// The sample game's favourites imported into the state, with a platform and the notices shown:
// where the tests of writes that fail start. The notices start empty after the import.

#include "model/app_state.h"
#include "prefs/import_export.h"
#include "support/fake_platform.h"
#include "support/sample_game.h"
#include "support/shown_notices.h"

namespace ks::test {

struct ImportedSample : SampleGame {
  FakePlatform platform{program.path()};
  ShownNotices shown;
  AppState state;

  ImportedSample() {
    state.GamePath = gamePath();
    shown.take(ImportFavs(state));
    shown = ShownNotices{};
  }
};

}  // namespace ks::test
