#pragma once
// The player's changes to the twenty favourites, step by step, so that each can be taken back and
// done again. A step keeps only the favourites it changed, as they were before and after.

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "model/favs.h"

namespace ks {

class FavHistory {
 public:
  // Enough for a long session; the oldest step goes first.
  static constexpr std::size_t DefaultLimit = 1000;

  explicit FavHistory(std::size_t limit = DefaultLimit) : limit_(limit == 0 ? 1 : limit) {}

  // Records one player action: the favourites that differ between `before` and `after`. An action
  // that changed nothing records nothing. A new step drops whatever had been undone. `typedFav`
  // names the favourite whose name the action typed: such steps join the previous one while the
  // player goes on typing in the same favourite and does nothing else in between.
  void record(const FavTable& before, const FavTable& after, std::optional<int> typedFav = std::nullopt);

  // Any other player action ends a run of typing, whether it changed something or not.
  void endTyping() { typingFav_.reset(); }

  bool canUndo() const { return done_ > 0; }
  bool canRedo() const { return done_ < steps_.size(); }

  // Takes the last step back (or does the next undone one again) in `favs`; the favourite it shows
  // afterwards, the first one it changed; nothing when there is no step.
  std::optional<int> undo(FavTable& favs);
  std::optional<int> redo(FavTable& favs);

  std::size_t size() const { return steps_.size(); }

 private:
  struct Change {
    int index = 0;
    FavRecord before;
    FavRecord after;
  };
  struct Step {
    std::vector<Change> changes;
  };

  std::size_t limit_;
  std::deque<Step> steps_;
  std::size_t done_ = 0;  // steps_[0 .. done_) are done; the rest were undone
  std::optional<int> typingFav_;
};

}  // namespace ks
