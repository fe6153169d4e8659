/*
 * Checks how a game path and a shell open request become commands for each target system.
 * LaunchFolderSteps turns the game path into the steps that make its gamedata folder current. On
 * Windows these are a drive step and then a folder step; on Linux there is one step that finds the
 * folder whatever its case. MapShellOpen hands file and parameters to the shell on Windows
 * unchanged. On Linux it splits the parameters into arguments for `wine`, or it opens documents
 * and addresses directly. WinePrefixOf finds the prefix that holds a game folder, and MapShellOpen
 * carries that prefix only on a Linux program launch.
 */
#include "misc/shell_map.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "misc/paths.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

using Kind = ShellCommand::Kind;
using Steps = std::vector<std::string>;

// The drive step is the drive letter with its colon, and the folder step is the rest of the path
// plus "gamedata\". For example, "c:\" gives "c:" and "\gamedata\". A path starting with two
// backslashes has no drive letter, so the whole folder is one step.
TEST(LaunchFolderStepsTest, WindowsMakesTheDriveThenTheGamedataFolderCurrent) {
  struct Case {
    std::string gamePath;
    Steps steps;
  };
  const Case cases[] = {
      {"D:\\Games\\Tribes2\\", {"D:", "\\Games\\Tribes2\\gamedata\\"}},
      {"c:\\", {"c:", "\\gamedata\\"}},
      {"E:\\Dynamix\\Tribes 2\\", {"E:", "\\Dynamix\\Tribes 2\\gamedata\\"}},
      // No drive letter: one step, never a bogus "\\" drive.
      {"\\\\server\\games\\T2\\", {"\\\\server\\games\\T2\\gamedata\\"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LaunchFolderSteps(c.gamePath, TargetOs::Windows), c.steps) << c.gamePath;
  }
}

// Here 1201 characters follow "D:". The folder step keeps only the first 999 of them before
// "gamedata\" is appended, so it is 999 + 9 characters long.
TEST(LaunchFolderStepsTest, WindowsTakesAtMost999CharactersAfterTheDrive) {
  const std::string folder = "\\" + std::string(1200, 'a');
  const Steps steps = LaunchFolderSteps("D:" + folder, TargetOs::Windows);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[1], folder.substr(0, 999) + "gamedata\\");
}

#ifndef _WIN32
// On disk the folder is spelled "GameData". The Linux step uses that spelling rather than
// "gamedata", because Linux names are case sensitive.
TEST(LaunchFolderStepsTest, LinuxFindsTheGamedataFolderWhateverItsCase) {
  test::TempDir dir;
  std::filesystem::create_directories(ToFsPath(dir.file("T2/GameData/base")));
  // The game path keeps its trailing slash, so the expected step is that path with the folder name
  // appended directly.
  const std::string game = dir.file("T2") + "/";
  EXPECT_EQ(LaunchFolderSteps(game, TargetOs::Linux), Steps{game + "GameData"});

  // A folder not there (yet) is named as the game names it; making it current then simply fails.
  const std::string other = dir.file("Other") + "/";
  EXPECT_EQ(LaunchFolderSteps(other, TargetOs::Linux), Steps{other + "gamedata"});
}
#endif

// On Windows the file and its parameters, leading blank included, reach the shell untouched,
// whether they name a program, a document or an address.
TEST(MapShellOpenTest, WindowsHandsFileAndParametersToTheShellAsGiven) {
  const std::pair<std::string, std::string> cases[] = {
      {"tribes2.exe", " -nologin"},
      {"sierraup.exe", ""},
      {"notepad.exe", "C:\\Kit Smith\\readme.txt"},
      {"https://qzw.example.org/", ""},
  };
  for (const auto& [file, params] : cases) {
    const ShellCommand cmd = MapShellOpen(file, params, TargetOs::Windows);
    EXPECT_EQ(cmd.kind, Kind::ShellExecute) << file;
    EXPECT_EQ(cmd.program, file);
    EXPECT_EQ(cmd.params, params);
  }
}

// start and open build the two shapes of expected command: a Start of `wine` with an argument
// list, or an open of one target.
TEST(MapShellOpenTest, LinuxRunsProgramsThroughWineAndOpensDocumentsAndAddresses) {
  auto start = [](std::vector<std::string> args) {
    ShellCommand c;
    c.kind = Kind::Start;
    c.program = "wine";
    c.args = std::move(args);
    return c;
  };
  auto open = [](Kind kind, std::string target) {
    ShellCommand c;
    c.kind = kind;
    c.target = std::move(target);
    return c;
  };
  struct Case {
    std::string file, params;
    ShellCommand expected;
  };
  const Case cases[] = {
      {"tribes2.exe", " -nologin", start({"tribes2.exe", "-nologin"})},
      {"sierraup.exe", "", start({"sierraup.exe"})},
      {"Tribes2.EXE", "-a  \"b c\" d", start({"Tribes2.EXE", "-a", "b c", "d"})},
      // The read-me path is one argument to Notepad even with blanks in it.
      {"notepad.exe", "/home/p/Kit Smith/readme.txt",
       open(Kind::OpenDocument, "/home/p/Kit Smith/readme.txt")},
      {"NOTEPAD.EXE", "\"/opt/kit/readme.txt\"", open(Kind::OpenDocument, "/opt/kit/readme.txt")},
      {"notepad.exe", "", start({"notepad.exe"})},
      {"https://qzw.example.org/", "", open(Kind::OpenUrl, "https://qzw.example.org/")},
      {"HTTP://www.example.org/", "", open(Kind::OpenUrl, "HTTP://www.example.org/")},
      {"www.example.org", "", open(Kind::OpenUrl, "http://www.example.org")},
      {"/home/p/readme.txt", "", open(Kind::OpenDocument, "/home/p/readme.txt")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapShellOpen(c.file, c.params, TargetOs::Linux), c.expected) << c.file << "|" << c.params;
  }
}

#ifndef _WIN32
// wine-t2 counts as a prefix because it holds system.reg beside its drive_c. Only the file's
// presence matters: the inner prefix's system.reg is empty and still counts.
TEST(WinePrefixTest, AGameInsideAPrefixRunsInThatPrefix) {
  test::TempDir dir;
  auto folder = [&](const std::string& rel) {
    std::filesystem::create_directories(ToFsPath(dir.file(rel)));
    return dir.file(rel);
  };
  const std::string prefix = folder("wine-t2");
  folder("wine-t2/drive_c/Dynamix/Tribes2/GameData");
  test::WriteAll(dir.file("wine-t2/system.reg"), "WINE REGISTRY Version 2\n");
  // A prefix whose drive_c holds another prefix (a copied ~/.wine): the nearer one counts.
  folder("wine-t2/drive_c/inner/drive_c/T2/gamedata");
  test::WriteAll(dir.file("wine-t2/drive_c/inner/system.reg"), "");
  // Not prefixes: drive_c without system.reg, and a folder beside drive_c.
  folder("no-reg/drive_c/T2/gamedata");
  // The folder beside drive_c lies inside wine-t2 but outside its drive_c, so it maps to no
  // prefix.
  folder("wine-t2/other/T2/gamedata");
  folder("wine-t2/drive_c.bak/T2");

  struct Case {
    std::string folder;
    std::string prefix;
  };
  // A folder maps to a prefix only when it lies at or below a drive_c whose parent holds
  // system.reg. The nearest such parent wins, so the nested tree maps to wine-t2/drive_c/inner.
  // The prefix folder itself, drive_c.bak and an empty path all map to "".
  const Case cases[] = {
      {dir.file("wine-t2/drive_c/Dynamix/Tribes2/GameData"), prefix},
      {dir.file("wine-t2/drive_c/Dynamix/Tribes2/GameData/"), prefix},
      {dir.file("wine-t2/drive_c"), prefix},
      {dir.file("wine-t2/drive_c/inner/drive_c/T2/gamedata"), dir.file("wine-t2/drive_c/inner")},
      {dir.file("no-reg/drive_c/T2/gamedata"), ""},
      {dir.file("wine-t2/other/T2/gamedata"), ""},
      {dir.file("wine-t2/drive_c.bak/T2"), ""},
      {dir.file("wine-t2"), ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WinePrefixOf(c.folder), c.prefix) << c.folder;

  // The launch carries the prefix; documents, addresses and Windows' shell never do.
  const std::string gamedata = dir.file("wine-t2/drive_c/Dynamix/Tribes2/GameData");
  // The fourth argument is the folder the launch starts from. Only a Linux program launch from
  // inside a prefix gets a non-empty winePrefix.
  EXPECT_EQ(MapShellOpen("tribes2.exe", " -nologin", TargetOs::Linux, gamedata).winePrefix, prefix);
  EXPECT_EQ(
      MapShellOpen("tribes2.exe", "", TargetOs::Linux, dir.file("no-reg/drive_c/T2/gamedata")).winePrefix,
      "");
  EXPECT_EQ(MapShellOpen("notepad.exe", "/x/readme.txt", TargetOs::Linux, gamedata).winePrefix, "");
  EXPECT_EQ(MapShellOpen("https://qzw.example.org/", "", TargetOs::Linux, gamedata).winePrefix, "");
  EXPECT_EQ(MapShellOpen("tribes2.exe", "", TargetOs::Windows, gamedata).winePrefix, "");
}
#endif

}  // namespace
}  // namespace ks
