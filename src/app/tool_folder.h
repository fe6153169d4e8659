#pragma once
// Where the tool keeps its own files: kitsmith.dat, preset.dat, ClientPrefs_BACKUP.cs, and where the
// exchange-file dialog starts. A program folder of its own (one it may write to, or one that already
// holds kitsmith.dat) keeps them beside the program, as a portable copy always has. An installed copy
// (a folder the user may not write to) keeps them in the user's data folder instead, so its
// settings survive. Decided once at start-up; everything else asks the platform for the result.

#include <functional>
#include <string>

namespace ks {

// The user's data folder for Kitsmith: %LOCALAPPDATA%\Kitsmith on Windows, elsewhere
// $XDG_DATA_HOME/kitsmith or, when that is unset, empty or relative, ~/.local/share/kitsmith.
// Empty text when the system names none. It is not created here.
std::string UserDataFolder();

// Shipped beside the program by a package: that copy always keeps the files in the user's folder,
// even when started by an administrator, who could write the program's folder. Otherwise one start
// as root would leave settings there that every later user could not save, and that the package
// manager would not remove.
inline constexpr const char* InstalledMarkerName = "kitsmith.installed";

// The user's documents folder: the shell's Documents on Windows, the home folder elsewhere. Empty
// text when the system names none.
std::string UserDocumentsFolder();

class ToolFolder {
 public:
  // Tells whether a new file can be created in a folder.
  using WriteProbe = std::function<bool(const std::string&)>;
  // Names the user's folder; asked only when the program's folder will not do (on Windows it
  // loads the shell). An empty answer (the system names none) leaves the files beside the program.
  using UserFolderLookup = std::function<std::string()>;

  ToolFolder(std::string programFolder, const UserFolderLookup& userFolder, const WriteProbe& canWrite);

  // True when the files stay beside the program.
  bool portable() const { return portable_; }
  // The folder, UTF-8, without trailing separator. The user's folder is created, with its parents,
  // whenever it is asked for and missing; a failure shows later as the file's own write failure.
  std::string path() const;

 private:
  std::string folder_;
  bool portable_;
};

// The decision for this run: the program's folder, the user's data folder, and a real write test.
ToolFolder DecideToolFolder(const std::string& programFolder);

}  // namespace ks
