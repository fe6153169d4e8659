#pragma once
// A player's machine as most file and window tests start from it: a program folder, and in a
// temporary folder of its own a game folder "Tribes2" holding the bundled sample game. Each folder
// is removed with everything in it at the end.

#include <string>

#include "support/temp_dir.h"

namespace ks::test {

struct SampleGame {
  enum class Contents { Sample, Empty };
  explicit SampleGame(Contents contents = Contents::Sample);

  // Copies the sample into the game folder (for a test that first sets up something else).
  void copySample() const;
  // The game folder with a trailing separator, as the settings and AppState hold it.
  std::string gamePath() const;
  // The settings file beside the program, for a portable copy.
  std::string settings() const { return program.file("kitsmith.dat"); }

  TempDir program;
  // Holds the game folder, with room beside it for other games and foreign files.
  TempDir games;
  std::string game = games.file("Tribes2");
  std::string prefs = game + "/gamedata/base/prefs/ClientPrefs.cs";
};

}  // namespace ks::test
