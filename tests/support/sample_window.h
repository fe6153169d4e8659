#pragma once
// The editor on a FakePlatform, its program folder and the sample game laid out by SampleGame, not
// yet started: the test writes the settings it needs, then starts the window.

#include <string>
#include <vector>

#include "model/app_state.h"
#include "support/fake_platform.h"
#include "support/sample_game.h"
#include "window/editor.h"

namespace ks::test {

struct SampleWindow : SampleGame {
  FakePlatform platform{program.path()};
  AppState state;
  window::Editor editor{state, platform};
  window::MainForm& f = editor.form();
  std::vector<std::string> notices;  // every notice, in the order the OK presses answered them

  // The player presses OK on each of the next n notices that come.
  void pressOkOnNotices(int n) {
    for (int i = 0; i < n; ++i) {
      platform.actions.push_back([this] {
        notices.push_back(f.lblNotice.caption);
        f.cmdNoticeOK.click();
      });
    }
  }
};

}  // namespace ks::test
