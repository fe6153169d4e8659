#include "store/kept_work.h"

#include <gtest/gtest.h>

#include <string>

#include "misc/text_file.h"
#include "model/messages.h"
#include "store/exchange.h"
#include "support/fav_builder.h"
#include "support/temp_dir.h"
#include "support/tool_files_fixture.h"

namespace ks {
namespace {

using namespace std::string_literals;
using test::Fav;

struct KeptWorkTest : test::ToolFilesTest {
  std::string path() const { return UnexportedPath(platform); }
  std::string taken() const { return text(Msg::FileImported) + "\r\n" + path(); }
};

// Every favourite the player changed comes back whole, whatever bytes its name and loadout hold and
// whether or not the exchange file can carry it; the others are not in the part of our own at all.
TEST_F(KeptWorkTest, ChangedFavouritesComeBackWhole) {
  FavTable asRead{};
  for (int i = 0; i < FavCount; ++i) {
    asRead[static_cast<std::size_t>(i)] = Fav(3, {1, 2, 3, 4, 5}).name("read " + std::to_string(i));
  }
  // Only the import writes a loadout's text: the player's favourite holds the one read.
  asRead[0].LoadoutText = "armor\\tPurebuild\\t\xE9";
  state.Favs = asRead;
  const FavRecord odd[] = {
      Fav(1, {10, 2, 3, NoSlot, NoSlot})
          .pack(4)
          .gren(2)
          .name("\x00\xFF\n\"\\c2 q"s)
          .loadoutText("armor\\tPurebuild\\t\xE9"),
      Fav(2, {1, 0, 0, 0, -7}).pack(100).gren(-1).name("line\rbreak"),  // beyond what an exchange file holds
      Fav(0, {0, 0, 0, 0, 0}),                                          // emptied
  };
  const int changed[] = {0, 7, 19};
  for (int n = 0; n < 3; ++n) {
    state.Favs[static_cast<std::size_t>(changed[n])] = odd[n];
    state.markChanged(changed[n]);
  }
  state.asRead = asRead;
  ASSERT_TRUE(KeepWork(state, platform));

  const KeptWork kept = ReadKeptWork(path(), state.Lang);
  ASSERT_TRUE(kept.ok) << kept.notice;
  EXPECT_TRUE(kept.withBase);
  ASSERT_EQ(kept.favs.size(), 3u);
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(kept.favs[static_cast<std::size_t>(n)].index, changed[n]);
    EXPECT_EQ(kept.favs[static_cast<std::size_t>(n)].mine, odd[n]) << n;
    EXPECT_EQ(kept.favs[static_cast<std::size_t>(n)].nameAsRead, "read " + std::to_string(changed[n]));
  }

  // Into a fresh import that still holds what was read: exactly those three, marked changed.
  AppState fresh;
  fresh.Favs = asRead;
  EXPECT_TRUE(ChangedInTheGameToo(kept, fresh.Favs).empty());
  const Outcome outcome = TakeBackKeptWork(kept, path(), fresh);
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.notice, taken());
  for (int i = 0; i < FavCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const bool mine = i == 0 || i == 7 || i == 19;
    EXPECT_EQ(fresh.FavChanged[k], mine) << i;
    EXPECT_EQ(fresh.Favs[k], mine ? state.Favs[k] : asRead[k]) << i;
  }
}

// The game's own changes since the read are no work of the player's: a favourite the player did not
// change keeps them; one both changed takes the player's and is named; one the game already holds as
// the player left it (an export before the end) is no conflict and stays as it is.
TEST_F(KeptWorkTest, WhatTheGameSavedMeanwhileStays) {
  FavTable asRead{};
  for (auto& f : asRead)
    f = Fav(1, {1, 2, 3, 0, 0}).name("read").loadoutText("armor\\tScout\\tweapon\\tBlaster");
  state.Favs = asRead;
  state.Favs[2].Name = "mine";
  state.Favs[5].Gren = 3;
  state.Favs[8].Name = "exported";
  for (int i : {2, 5, 8}) state.markChanged(i);
  state.asRead = asRead;
  ASSERT_TRUE(KeepWork(state, platform));

  AppState fresh;
  fresh.Favs = asRead;
  fresh.Favs[1].Name = "the game's";                // the game alone
  fresh.Favs[5].LoadoutText = "armor\\tScout\\tx";  // both: the player's wins
  fresh.Favs[8].Name = "exported";                  // already what the player left
  const KeptWork kept = ReadKeptWork(path(), state.Lang);
  EXPECT_EQ(ChangedInTheGameToo(kept, fresh.Favs), std::vector<int>{5});
  EXPECT_TRUE(TakeBackKeptWork(kept, path(), fresh).ok);
  EXPECT_EQ(fresh.Favs[1].Name, "the game's");
  EXPECT_EQ(fresh.Favs[2].Name, "mine");
  EXPECT_EQ(fresh.Favs[5].Gren, 3);
  EXPECT_EQ(fresh.FavChanged, (std::array<bool, FavCount>{false, false, true, false, false, true}));
}

// A file kept by the previous version holds the table alone: it is taken back as that version did.
// A part of our own that is damaged changes nothing and says so.
TEST_F(KeptWorkTest, OlderAndDamagedFiles) {
  FavTable table{};
  for (auto& f : table) f = Fav(3, {1, 2, 3, 4, 5}).name("same");
  std::string error;
  AppState old;
  old.Favs = table;
  std::vector<std::string> lines = *ExchangeFileLines(old, error);
  lines[4 + 3] = "01#04#01#01#03#09#old kept";
  ASSERT_TRUE(WriteLinesAtomically(path(), lines));
  state.Favs = table;
  KeptWork kept = ReadKeptWork(path(), state.Lang);
  EXPECT_TRUE(kept.ok && !kept.withBase);
  EXPECT_TRUE(TakeBackKeptWork(kept, path(), state).ok);
  EXPECT_EQ(state.Favs[3].Name, "old kept");
  EXPECT_EQ(state.FavChanged, (std::array<bool, FavCount>{false, false, false, true}));

  for (const char* damage :
       {"x#1#2#3#4#5#6#7#8", "0#1#2#3#4#5#6#7", "0#1#2#3#4#5#6#7#8\r\n4\r\n\r\n", "20#0#0#0#0#0#0#0#0"}) {
    SCOPED_TRACE(damage);
    std::vector<std::string> withPart = lines;
    withPart.emplace_back("[Kitsmith kept work 1]");
    withPart.emplace_back(damage);
    ASSERT_TRUE(WriteLinesAtomically(path(), withPart));
    AppState fresh;
    fresh.Favs = table;
    kept = ReadKeptWork(path(), fresh.Lang);
    EXPECT_FALSE(kept.ok);
    const Outcome outcome = TakeBackKeptWork(kept, path(), fresh);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.notice,
              text(Msg::FileFailed) + "\r\n" + path() + ": the kept work is damaged; nothing taken back");
    EXPECT_EQ(fresh.Favs, table);
    EXPECT_EQ(fresh.FavChanged, (std::array<bool, FavCount>{}));
  }
}

}  // namespace
}  // namespace ks
