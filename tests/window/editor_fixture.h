#pragma once
// An editor on a FakePlatform with the two item lists filled, as after the language has been
// applied, and the favourite list holding the twenty entries, as after an import.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/fav_list.h"
#include "model/messages.h"
#include "support/fake_platform.h"
#include "window/editor.h"

namespace ks::test {

class EditorFixture : public ::testing::Test {
 protected:
  EditorFixture() {
    for (int i = 0; i < 18; ++i) f_.cmbPack.add("pack " + std::to_string(i));
    for (int i = 0; i < 6; ++i) f_.cmbGren.add("gren " + std::to_string(i));
    for (int i = 0; i < FavCount; ++i) f_.lstFav.add(FavListEntry(state_, i));
  }

  FavRecord& fav(int i) { return state_.Favs[static_cast<std::size_t>(i)]; }

  // User actions run, in order, one per pass of the next waits.
  void then(std::function<void()> action) { platform_.actions.push_back(std::move(action)); }
  void thenPressOk() {
    then([this] { f_.cmdNoticeOK.click(); });
  }

  std::string english(Msg id) const { return std::string(Text(id, LangEnglish)); }

  AppState state_;
  FakePlatform platform_;
  window::Editor editor_{state_, platform_};
  window::MainForm& f_ = editor_.form();
};

}  // namespace ks::test
