#pragma once
// The desktop as the editor sees it, on Linux through Qt: event pump, dialogs, shell, beep, window
// moving, and the code page the game under Wine reads its files in.

#include <functional>
#include <string>
#include <vector>

#include "app/desktop_platform.h"

namespace ks::views::qt {

class View;

class QtPlatform : public DesktopPlatform {
 public:
  // An empty programFolder means the folder of the running program.
  explicit QtPlatform(std::string programFolder = {});

  // The window to keep up to date inside waits, to move and to own the dialogs.
  void attach(View* view) { view_ = view; }

  // Runs `handler` from the event loop when the process is told to end (SIGTERM, SIGINT, SIGHUP)
  // or the desktop session ends: moments in which no question can be answered any more.
  static void watchTermination(std::function<void()> handler);

  void beep() override;
  [[noreturn]] void quit() override;
  void pumpEventsOnce() override;
  void waitUntil(const std::function<bool()>& done) override;
  bool shellOpen(const std::string& file, const std::string& params) override;
  bool setCurrentFolder(const std::string& path) override;
  void dragWindow() override;
  std::string browseForFolder(const std::string& title, const std::string& startFolder) override;
  double twipsPerPixelX() const override { return tppX_; }
  double twipsPerPixelY() const override { return tppY_; }
  std::string toAnsiCodePage(const std::string& utf8) const override;
  std::string fromAnsiCodePage(const std::string& bytes) const override;

 protected:
  void syncView();
  std::string runFileDialog(const std::vector<FileFilter>& filters, const std::string& initialFolder,
                            const std::string& title, bool forSaving) override;

 private:
  View* view_ = nullptr;
  double tppX_ = 15, tppY_ = 15;
};

}  // namespace ks::views::qt
