/*
 * Answers --version, --help and -h from the argument list with text to print and exit code 0
 * instead of opening the window; an empty list or only other arguments leaves the default answer,
 * which opens the window.
 */
#include "app/command_line.h"

namespace ks {

CommandLineAnswer ReadCommandLine(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    // The first matching argument wins, so "-h --version" prints the help. KITSMITH_VERSION is
    // pasted into adjacent string literals, so it must expand to a string literal.
    if (arg == "--version") return {false, "kitsmith " KITSMITH_VERSION "\n", 0};
    if (arg == "--help" || arg == "-h") {
      return {false,
              "Usage: kitsmith [--help | --version]\n"
              "\n"
              "Opens a window to edit the twenty favourite loadouts of Tribes 2, kept in\n"
              "gamedata/base/prefs/ClientPrefs.cs below the game's folder. The first start asks\n"
              "for that folder. Every EXPORT T2 keeps the file as it was in ClientPrefs_BACKUP.cs\n"
              "and the last ten in the backups folder, in the tool's folder. readme.txt beside the\n"
              "program says where that is and how to put a backup back.\n"
              "\n"
              "  --help     show this text and end\n"
              "  --version  show the version and end\n",
              0};
    }
  }
  return {};
}

}  // namespace ks
