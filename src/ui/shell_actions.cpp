// Starting the game, the read-me, the web links, dragging and ending the tool.
#include "ui/shell_actions.h"

#include <string>
#include <string_view>

#include "app/links.h"
#include "misc/file_exists.h"
#include "misc/paths.h"
#include "misc/process_check.h"
#include "model/messages.h"
#include "ui/editor.h"

namespace ks::ui {

const char* LaunchProgram(LaunchMode mode) {
  // The game's own program is the one the export guard looks for too.
  return mode == LaunchMode::LanSolo ? GameImageName.data() : "sierraup.exe";
}

void LaunchGame(Platform& platform, const std::string& gamePath, LaunchMode mode, TargetOs os) {
  // The program is named without a folder: from any other current folder the game cannot start,
  // and a program of that name lying there must not be started instead.
  for (const std::string& folder : LaunchFolderSteps(gamePath, os)) {
    if (!platform.setCurrentFolder(folder)) return;
  }
  platform.pumpEventsOnce();
  // Ending after a start that failed would leave the player with neither the game nor the tool.
  if (mode == LaunchMode::LanSolo) {
    if (!platform.shellOpen(LaunchProgram(mode), " -nologin")) return;
    platform.pumpEventsOnce();
  } else {
    if (!platform.shellOpen(LaunchProgram(mode), "")) return;
  }
  platform.beep();
  platform.quit();
}

namespace {

void OpenWebPage(Platform& platform, std::string_view url) {
  platform.beep();
  platform.shellOpen(std::string(url), "");
}

}  // namespace

namespace {

void Launch(const AppState& state, WindowOps& window, Platform& platform, LaunchMode mode) {
  LaunchGame(platform, state.GamePath, mode, RunningOs());
  // Still here: the program did not start.
  window.ShowNotice(std::string(Text(Msg::LaunchFailed, state.Lang)) + "\r\n" + LaunchProgram(mode));
}

}  // namespace

void Editor::cmdLaunchLAN_Click() { Launch(state_, *this, platform_, LaunchMode::LanSolo); }

void Editor::cmdLaunchLINE_Click() { Launch(state_, *this, platform_, LaunchMode::Online); }

void Editor::imgReadme_Click() {
  platform_.beep();
  const std::string path = JoinFile(platform_.programFolder(), "readme.txt");
  if (FileExists(path)) {
    // Notepad takes the whole parameter text as the file name, so the path goes unquoted.
    platform_.shellOpen("notepad.exe", path);
    return;
  }
  // The notice replaces the about panel; once it is confirmed the about wait is over too, without
  // the about panel's closing beep.
  endAboutWaitSilently();
  ShowNotice(std::string(Text(Msg::ReadmeMissing, state_.Lang)));
}

void Editor::lblCompany_Click() { OpenWebPage(platform_, CompanyUrl); }

void Editor::lblClan_Click() { OpenWebPage(platform_, ClanUrl); }

void Editor::lblPrivate_Click() { OpenWebPage(platform_, PrivateUrl); }

void Editor::imgEnd_Click() { platform_.quit(); }

void Editor::Form_BackgroundPress() { platform_.dragWindow(); }

void Editor::Form_CloseRequest() {
  platform_.beep();
  platform_.quit();
}

}  // namespace ks::ui
