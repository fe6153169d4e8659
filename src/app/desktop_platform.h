#pragma once
// What the desktop platforms (Qt on Linux, Win32 on Windows) have in common: the program's folder
// and the tool's folder, decided once at start-up, the look for the running game, and one file
// dialog that serves both opening and saving.

#include <string>
#include <vector>

#include "app/tool_folder.h"
#include "misc/platform.h"

namespace ks {

class DesktopPlatform : public Platform {
 public:
  std::string programFolder() const override { return programFolder_; }
  std::string toolFolder() const override { return toolFolder_.path(); }
  std::string documentsFolder() const override { return UserDocumentsFolder(); }
  bool isGameRunning() const override;
  std::string pickFile(const std::vector<FileFilter>& filters, const std::string& initialFolder,
                       const std::string& title) override {
    return runFileDialog(filters, initialFolder, title, false);
  }
  std::string pickFileToSave(const std::vector<FileFilter>& filters, const std::string& initialFolder,
                             const std::string& title) override {
    return runFileDialog(filters, initialFolder, title, true);
  }

 protected:
  // `programFolder` is the folder the program runs from, already resolved by the platform.
  explicit DesktopPlatform(std::string programFolder);

  // The chosen file, or "" when the user cancels.
  virtual std::string runFileDialog(const std::vector<FileFilter>& filters, const std::string& initialFolder,
                                    const std::string& title, bool forSaving) = 0;

 private:
  std::string programFolder_;
  ToolFolder toolFolder_;  // decided once, at start-up
};

}  // namespace ks
