#pragma once
// The desktop as the editor sees it, on Windows: message loop, dialogs, shell, beep, window moving.

#include <windows.h>

#include <string>
#include <vector>

#include "app/desktop_platform.h"

namespace ks::views::win32 {

class View;

class Win32Platform : public DesktopPlatform {
 public:
  // An empty programFolder means the folder of the running program.
  explicit Win32Platform(std::string programFolder = {});
  ~Win32Platform() override;

  // The window to keep up to date inside waits, to move and to own the dialogs.
  void attach(View* view) { view_ = view; }
  // The program's main loop: handles window events until the tool ends.
  [[noreturn]] void run();

  void beep() override;
  [[noreturn]] void quit() override;
  void pumpEventsOnce() override;
  void waitUntil(const std::function<bool()>& done) override;
  bool shellOpen(const std::string& file, const std::string& params) override;
  bool setCurrentFolder(const std::string& path) override;
  void dragWindow() override;
  std::string browseForFolder(const std::string& title, const std::string& startFolder) override;
  double twipsPerPixelX() const override;
  double twipsPerPixelY() const override;
  std::string toAnsiCodePage(const std::string& utf8) const override;
  std::string fromAnsiCodePage(const std::string& bytes) const override;

 private:
  void syncView();
  void handle(MSG& msg);
  HWND owner() const;
  std::string runFileDialog(const std::vector<FileFilter>& filters, const std::string& initialFolder,
                            const std::string& title, bool forSaving) override;

  View* view_ = nullptr;
  std::vector<HANDLE> beeps_;
};

}  // namespace ks::views::win32
