#pragma once
// What a file command came to. The file layers return it and never reach the window themselves; the
// window's command shows the notice in its place in the sequence the player sees.

#include <string>

namespace ks {

struct Outcome {
  bool ok = false;
  std::string notice;  // in the player's language; empty for none
};

}  // namespace ks
