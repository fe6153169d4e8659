/*
 * Checks ReadCommandLine against a table of argument lists: help and version answer with text and
 * exit code 0 and open no window, while no arguments or other arguments open it.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ks {
namespace {

TEST(CommandLine, HelpAndVersionAnswerAndEndEverythingElseOpensTheWindow) {
  struct Case {
    std::vector<std::string> args;
    bool openWindow;
    std::string starts;
  };
  const Case cases[] = {
      {{}, true, ""},
      {{"--help"}, false, "Usage: kitsmith [--help | --version]\n"},
      {{"-h"}, false, "Usage: kitsmith"},
      {{"--version"}, false, "kitsmith " KITSMITH_VERSION "\n"},
      {{"-platform", "offscreen", "--version"}, false, "kitsmith "},
      {{"-platform", "offscreen"}, true, ""},
  };
  for (const Case& c : cases) {
    const CommandLineAnswer a = ReadCommandLine(c.args);
    const std::string what = c.args.empty() ? "(none)" : c.args.back();
    EXPECT_EQ(a.openWindow, c.openWindow) << what;
    EXPECT_EQ(a.exitCode, 0) << what;
    // Only the start of the text is compared, so longer help or version texts still pass.
    EXPECT_TRUE(a.text.starts_with(c.starts)) << what << ": " << a.text;
  }
}

}  // namespace
}  // namespace ks
