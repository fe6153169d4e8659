#pragma once
// The sample game's favourites imported into the state, with a platform and a window that record:
// where the tests of writes that fail start. The window's record starts empty after the import.

#include "model/app_state.h"
#include "prefs/import_export.h"
#include "support/fake_platform.h"
#include "support/recording_window.h"
#include "support/sample_game.h"

namespace ks::test {

struct ImportedSample : SampleGame {
  FakePlatform platform{program.path()};
  RecordingWindow window;
  AppState state;

  ImportedSample() {
    state.GamePath = gamePath();
    ImportFavs(state, window, platform);
    window = RecordingWindow{};
  }
};

}  // namespace ks::test
