/*
 * Tests FavHistory, the undo and redo list of whole favourite tables. record(before, after) stores
 * a snapshot pair and drops it when nothing changed; a favourite index passed as a third argument
 * joins consecutive edits of that favourite into one step. undo and redo rewrite the caller's
 * table and return the index of the first favourite the step changed, or nullopt when nothing is
 * left; a constructor argument limits how many steps are kept.
 */
#include "model/history.h"

#include <gtest/gtest.h>

#include <string>

namespace ks {
namespace {

// Sets the given names on a copy of table, so each snapshot can be built from the one before it.
FavTable Named(std::initializer_list<std::pair<int, std::string>> names, FavTable table = {}) {
  for (const auto& [i, name] : names) table[static_cast<std::size_t>(i)].Name = name;
  return table;
}

TEST(FavHistoryTest, UndoAndRedoRestoreEachStepWholeAndANewStepDropsWhatWasUndone) {
  FavHistory history;
  const FavTable t0 = Named({{0, "a"}, {5, "f"}});
  FavTable t1 = t0;
  t1[0].Armor = ArmorScout;
  t1[0].Weapon = {1, 2, 3, 0, 0};
  t1[0].Pack = EnergyPack;
  const FavTable t2 = Named({{3, "d"}, {5, "F"}}, t1);
  history.record(t0, t0);  // an action that changed nothing is no step
  EXPECT_FALSE(history.canUndo());
  history.record(t0, t1);
  history.record(t1, t2);

  FavTable table = t2;
  // The step from t1 to t2 changed favourites 3 and 5; the lower index, 3, is returned.
  EXPECT_EQ(history.undo(table), 3) << "the first favourite the step changed";
  EXPECT_EQ(table, t1);
  EXPECT_EQ(history.undo(table), 0);
  EXPECT_EQ(table, t0);
  EXPECT_EQ(history.undo(table), std::nullopt);
  EXPECT_EQ(table, t0);
  EXPECT_EQ(history.redo(table), 0);
  EXPECT_EQ(table, t1);

  // Recording after an undo drops the step that could have been redone, so the two undos that
  // follow go back through t1 to t0 and never reach t2.
  const FavTable other = Named({{9, "j"}}, t1);
  history.record(t1, other);
  EXPECT_FALSE(history.canRedo()) << "the undone step is gone";
  table = other;
  history.undo(table);
  history.undo(table);
  EXPECT_EQ(table, t0);
}

TEST(FavHistoryTest, TypingInOneFavouriteIsOneStepUntilThePlayerDoesSomethingElse) {
  FavHistory history;
  const FavTable t0 = Named({{2, "Old"}});
  FavTable table = t0;
  // Records each keystroke with the favourite's index, as an edit box would; records in a row with
  // the same index join into one step.
  auto type = [&](int fav, const std::string& name) {
    const FavTable before = table;
    table[static_cast<std::size_t>(fav)].Name = name;
    history.record(before, table, fav);
  };
  type(2, "N");
  type(2, "Ne");
  type(2, "New");
  const FavTable typed = table;
  type(4, "X");                  // another favourite: a step of its own
  history.record(table, table);  // any other action ends the run, even one that changed nothing
  type(4, "XY");

  history.undo(table);
  EXPECT_EQ(table, Named({{4, "X"}}, typed));
  history.undo(table);
  EXPECT_EQ(table, typed);
  history.undo(table);
  EXPECT_EQ(table, t0);
  EXPECT_FALSE(history.canUndo());

  // Typed back to what it was: the run leaves no step.
  FavHistory back;
  FavTable name = t0;
  // The run's first before holds "Old" and its last after holds "Old" again, so the joined step
  // changed nothing and is dropped.
  for (const char* s : {"Ol", "O", "Ol", "Old"}) {
    const FavTable before = name;
    name[2].Name = s;
    back.record(before, name, 2);
  }
  EXPECT_FALSE(back.canUndo());
}

// With a limit of 3 and five steps, the two oldest, which set favourites 0 and 1, fall off: undo
// stops after three steps and leaves those two grenades set.
TEST(FavHistoryTest, KeepsOnlyTheNewestStepsUpToItsLimit) {
  FavHistory history(3);
  FavTable table;
  for (int i = 0; i < 5; ++i) {
    const FavTable before = table;
    table[static_cast<std::size_t>(i)].Gren = 1;
    history.record(before, table);
  }
  EXPECT_EQ(history.size(), 3u);
  int undone = 0;
  while (history.undo(table)) ++undone;
  EXPECT_EQ(undone, 3);
  EXPECT_EQ(table[0].Gren, 1);
  EXPECT_EQ(table[1].Gren, 1);
  EXPECT_EQ(table[2].Gren, 0);
}

}  // namespace
}  // namespace ks
