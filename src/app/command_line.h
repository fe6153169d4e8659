#pragma once
// The program's arguments. It is a window and takes none of its own, but --help and --version answer
// on the terminal and end, as command-line conventions expect, instead of opening the window.

#include <string>
#include <vector>

namespace ks {

struct CommandLineAnswer {
  bool openWindow = true;  // false: print `text` and end with `exitCode`
  std::string text;
  int exitCode = 0;
};

// `args` without the program's own name. Anything else than --help, -h or --version is left to the
// toolkit, as it always was.
CommandLineAnswer ReadCommandLine(const std::vector<std::string>& args);

}  // namespace ks
