// Undo and redo over a full history: what Ctrl+Z and Ctrl+Y cost besides drawing the window. Each
// step gives back its favourites, recounts what is not yet in the game and rebuilds the twenty list
// entries, as the window does.
#include <benchmark/benchmark.h>

#include <string>

#include "model/app_state.h"
#include "model/fav_list.h"
#include "model/history.h"

namespace {

ks::AppState Imported() {
  ks::AppState state;
  for (int i = 0; i < ks::FavCount; ++i) {
    ks::FavRecord& fav = state.Favs[static_cast<std::size_t>(i)];
    fav.Name = "Favourite number " + std::to_string(i);
    fav.Armor = ks::ArmorJuggernaut;
    fav.Weapon = {1, 2, 3, 4, 5};
    fav.LoadoutText = std::string(160, 'x');
  }
  state.ImportSucceeded = true;
  state.asRead = state.Favs;
  return state;
}

// A full history: every step a pick in one favourite, a name typed in another now and then.
ks::FavHistory FullHistory(ks::AppState& state) {
  ks::FavHistory history;
  for (std::size_t n = 0; n < ks::FavHistory::DefaultLimit; ++n) {
    const ks::FavTable before = state.Favs;
    ks::FavRecord& fav = state.Favs[n % ks::FavCount];
    fav.Gren = static_cast<ks::GrenCode>((fav.Gren + 1) % 6);
    if (n % 7 == 0) fav.Name += "x";
    history.record(before, state.Favs);
  }
  return history;
}

void Step(ks::AppState& state) {
  state.markChangedAsDiffering();
  std::size_t bytes = 0;
  for (int i = 0; i < ks::FavCount; ++i) bytes += ks::FavListEntry(state, i).size();
  benchmark::DoNotOptimize(bytes);
}

// One Ctrl+Z followed by one Ctrl+Y at the newest end of a full history.
void UndoRedoStep(benchmark::State& run) {
  ks::AppState state = Imported();
  ks::FavHistory history = FullHistory(state);
  for (auto _ : run) {
    history.undo(state.Favs);
    Step(state);
    history.redo(state.Favs);
    Step(state);
  }
}
BENCHMARK(UndoRedoStep);

// The whole history undone and done again, step by step.
void UndoRedoWholeHistory(benchmark::State& run) {
  ks::AppState state = Imported();
  ks::FavHistory history = FullHistory(state);
  for (auto _ : run) {
    while (history.undo(state.Favs)) Step(state);
    while (history.redo(state.Favs)) Step(state);
  }
  run.SetItemsProcessed(run.iterations() * 2 * static_cast<std::int64_t>(history.size()));
}
BENCHMARK(UndoRedoWholeHistory)->Unit(benchmark::kMillisecond);

// Recording a step: the table copied before the action and compared after it.
void RecordStep(benchmark::State& run) {
  ks::AppState state = Imported();
  ks::FavHistory history;
  for (auto _ : run) {
    const ks::FavTable before = state.Favs;
    state.Favs[3].Gren = static_cast<ks::GrenCode>((state.Favs[3].Gren + 1) % 6);
    history.record(before, state.Favs);
  }
}
BENCHMARK(RecordStep);

}  // namespace

BENCHMARK_MAIN();
