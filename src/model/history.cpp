/*
 * Records, undoes and redoes steps of favourite changes. A step lists each changed favourite as it
 * was before and after. done_ divides the steps that are done from those undone, and typingFav_
 * carries the typed favourite from one record call to the next, so that keystrokes in the same
 * name merge into one step.
 */
#include "model/history.h"

namespace ks {

void FavHistory::record(const FavTable& before, const FavTable& after, std::optional<int> typedFav) {
  Step step;
  for (int i = 0; i < FavCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (before[k] != after[k]) step.changes.push_back({i, before[k], after[k]});
  }
  // A step is joined only if the previous call typed in the same favourite, nothing is undone, and
  // a step exists.
  const bool goesOnTyping = typedFav && typingFav_ == typedFav && done_ == steps_.size() && done_ > 0;
  // This is updated even when the action changed nothing, so an empty call still continues or ends
  // the run.
  typingFav_ = typedFav;
  if (step.changes.empty()) return;
  if (goesOnTyping) {
    // Joins the run: the step keeps its first "before" and takes the latest "after".
    Step& last = steps_.back();
    for (const Change& c : step.changes) {
      bool joined = false;
      for (Change& old : last.changes) {
        if (old.index != c.index) continue;
        old.after = c.after;
        joined = true;
      }
      if (!joined) last.changes.push_back(c);
    }
    // A change typed back to its first state is dropped. If none remain, the whole step goes and
    // the run ends.
    std::erase_if(last.changes, [](const Change& c) { return c.before == c.after; });
    if (last.changes.empty()) {
      steps_.pop_back();
      --done_;
      typingFav_.reset();
    }
    return;
  }
  // A new step discards every undone step, so redo is no longer possible.
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
  steps_.push_back(std::move(step));
  // Dropping the oldest step keeps done_ equal to the size, since every step is done here.
  if (steps_.size() > limit_) steps_.pop_front();
  done_ = steps_.size();
}

std::optional<int> FavHistory::undo(FavTable& favs) {
  typingFav_.reset();
  if (!canUndo()) return std::nullopt;
  const Step& step = steps_[--done_];
  for (const Change& c : step.changes) favs[static_cast<std::size_t>(c.index)] = c.before;
  // front() always exists: record never stores a step without changes.
  return step.changes.front().index;
}

std::optional<int> FavHistory::redo(FavTable& favs) {
  typingFav_.reset();
  if (!canRedo()) return std::nullopt;
  const Step& step = steps_[done_++];
  for (const Change& c : step.changes) favs[static_cast<std::size_t>(c.index)] = c.after;
  return step.changes.front().index;
}

}  // namespace ks
