#pragma once
// A program folder (which is also the tool's folder), a platform, the notices shown and the
// state: what the operations on the tool's own files, the preset and the exchange files, run against.

#include <gtest/gtest.h>

#include <string>

#include "model/app_state.h"
#include "model/messages.h"
#include "support/fake_platform.h"
#include "support/shown_notices.h"
#include "support/temp_dir.h"

namespace ks::test {

struct ToolFilesTest : ::testing::Test {
  TempDir dir;
  FakePlatform platform{dir.path()};
  ShownNotices shown;
  AppState state;

  // A message in the language the state has now.
  std::string text(Msg id) const { return std::string(Text(id, state.Lang)); }
};

}  // namespace ks::test
