#pragma once
// Everything the editor and its views need of the desktop. The Qt platform (Linux) and the Win32
// platform (Windows) implement it; tests use a fake that records what was asked and answers dialogs
// from a script.

#include <functional>
#include <string>
#include <vector>

namespace ks {

struct FileFilter {
  std::string label;    // "QZW-Kitsmith Files (*.KJZ)"
  std::string pattern;  // "*.KJZ"
};

class Platform {
 public:
  virtual ~Platform() = default;

  virtual void beep() = 0;
  // Ends the tool at once: nothing is saved, no further event is handled. Never returns.
  [[noreturn]] virtual void quit() = 0;
  // The folder that holds the program file, UTF-8, without trailing separator (a root keeps it).
  virtual std::string programFolder() const = 0;
  // The folder of the tool's own files (settings, preset, backup, the exchange dialog's start),
  // decided once at start-up: the program folder for a portable copy, else the user's data folder.
  // UTF-8, without trailing separator.
  virtual std::string toolFolder() const = 0;
  // The player's documents folder (the home folder on Linux), UTF-8; empty when the system names none.
  virtual std::string documentsFolder() const { return {}; }
  // Handles the pending window events once.
  virtual void pumpEventsOnce() = 0;
  // Handles window events until `done` holds. Blocks between events; it does not spin.
  virtual void waitUntil(const std::function<bool()>& done) = 0;
  // Opens a program, document or web address through the desktop. Empty params means none.
  // True when the program was started (or the desktop took the document or address); a program
  // that starts and then fails on its own still counts as started.
  virtual bool shellOpen(const std::string& file, const std::string& params) = 0;
  // Makes the folder current for programs started afterwards; false when it cannot.
  virtual bool setCurrentFolder(const std::string& path) = 0;
  // Hands the mouse press on the window's background to the system's window moving.
  virtual void dragWindow() = 0;
  // The folder browser; empty text when cancelled. startFolder may be empty.
  virtual std::string browseForFolder(const std::string& title, const std::string& startFolder) = 0;
  // The file dialog, in which an existing file can be chosen or a new name typed; empty text when
  // cancelled.
  virtual std::string pickFile(const std::vector<FileFilter>& filters, const std::string& initialFolder,
                               const std::string& title) = 0;
  // The same dialog for a file about to be written, whose button says so (Save rather than Open).
  // Where one dialog serves both, the platform need not tell them apart.
  virtual std::string pickFileToSave(const std::vector<FileFilter>& filters, const std::string& initialFolder,
                                     const std::string& title) {
    return pickFile(filters, initialFolder, title);
  }
  // The screen's twips per pixel across and down (15 at 96 dots per inch).
  virtual double twipsPerPixelX() const = 0;
  virtual double twipsPerPixelY() const = 0;
  // Favourite names are bytes in the ANSI code page of the system the game runs on, which is how the
  // game reads its files: Windows' own code page on Windows, Windows-1252 under Wine for the usual
  // locales. These turn typed text (UTF-8) into such bytes and back; a character the code page
  // lacks becomes '?', never a look-alike, as the game would store it.
  virtual std::string toAnsiCodePage(const std::string& utf8) const = 0;
  virtual std::string fromAnsiCodePage(const std::string& bytes) const = 0;
  // Whether the game is running now. It writes its preferences back when it quits, so anything
  // written into them meanwhile would be lost.
  virtual bool isGameRunning() const = 0;
};

}  // namespace ks
