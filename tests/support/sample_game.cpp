/*
 * Lays out the sample game's folders; with Contents::Empty the game folder stays unfilled until
 * copySample is called.
 */
#include "support/sample_game.h"

#include "misc/paths.h"

namespace ks::test {

SampleGame::SampleGame(Contents contents) {
  if (contents == Contents::Sample) copySample();
}

void SampleGame::copySample() const { CopySampleGame(game); }

std::string SampleGame::gamePath() const { return WithTrailingSeparator(game); }

}  // namespace ks::test
