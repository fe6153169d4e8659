// Starting the game, the read-me, the web links, dragging and ending the tool.
#include "window/shell_actions.h"

#include <string>
#include <string_view>

#include "app/links.h"
#include "misc/file_exists.h"
#include "misc/paths.h"
#include "misc/process_check.h"
#include "model/messages.h"
#include "prefs/import_export.h"
#include "store/kept_work.h"
#include "window/editor.h"

namespace ks::window {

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

std::string GameProgramPath(const std::string& gamePath, LaunchMode mode) {
  return JoinGamePath(gamePath, {"gamedata", LaunchProgram(mode)});
}

namespace {

// True when the desktop took the address.
bool OpenWebPage(Platform& platform, std::string_view url) {
  platform.beep();
  return platform.shellOpen(std::string(url), "");
}

std::string CannotOpen(LangIndex lang, const std::string& what) {
  return std::string(Text(Msg::LinkFailed, lang)) + "\r\n" + what;
}

}  // namespace

void Editor::launch(LaunchMode mode) {
  // Without the game's program there is nothing to start; Wine would still build a whole prefix
  // trying, and the tool would end for nothing.
  const std::string program = GameProgramPath(state_.GamePath, mode);
  if (!FileExists(program)) {
    ShowNotice(std::string(Text(Msg::LaunchFailed, state_.Lang)) + "\r\n" + program);
    return;
  }
  if (!mayLoseWork()) return;
  LaunchGame(platform_, state_.GamePath, mode, RunningOs());
  // Still here: the program did not start.
  ShowNotice(std::string(Text(Msg::LaunchFailed, state_.Lang)) + "\r\n" + LaunchProgram(mode));
}

void Editor::cmdLaunchLAN_Click() { launch(LaunchMode::LanSolo); }

void Editor::cmdLaunchLINE_Click() { launch(LaunchMode::Online); }

bool Editor::mayLoseWork() {
  if (!state_.hasUnexported()) return true;
  // Asked already: the open question decides.
  if (ask_) return false;
  const LangIndex lang = state_.Lang;
  switch (ask(std::string(Text(Msg::AskUnexported, lang)), std::string(Text(Msg::AskExportFirst, lang)),
              std::string(Text(Msg::AskGoOn, lang)))) {
    case Answer::Yes: return exportToGame();
    case Answer::No: return true;
    default: return false;
  }
}

void Editor::imgReadme_Click() {
  platform_.beep();
  const std::string path = JoinFile(platform_.programFolder(), "readme.txt");
  if (FileExists(path)) {
    // Notepad takes the whole parameter text as the file name, so the path goes unquoted.
    if (!platform_.shellOpen("notepad.exe", path)) ShowNotice(CannotOpen(state_.Lang, path));
    return;
  }
  // The notice replaces the about panel; once it is confirmed the about wait is over too, without
  // the about panel's closing beep.
  endAboutWaitSilently();
  ShowNotice(std::string(Text(Msg::ReadmeMissing, state_.Lang)));
}

void Editor::lblCompany_Click() {
  if (!OpenWebPage(platform_, CompanyUrl)) ShowNotice(CannotOpen(state_.Lang, std::string(CompanyUrl)));
}

void Editor::lblClan_Click() {
  if (!OpenWebPage(platform_, ClanUrl)) ShowNotice(CannotOpen(state_.Lang, std::string(ClanUrl)));
}

void Editor::lblPrivate_Click() {
  if (!OpenWebPage(platform_, PrivateUrl)) ShowNotice(CannotOpen(state_.Lang, std::string(PrivateUrl)));
}

void Editor::imgEnd_Click() {
  if (!mayLoseWork()) return;
  platform_.quit();
}

void Editor::Form_BackgroundPress() { platform_.dragWindow(); }

void Editor::Form_CloseRequest() {
  if (!mayLoseWork()) return;
  platform_.beep();
  platform_.quit();
}

void Editor::Form_Terminate() {
  // No question and no notice: whatever was not exported goes where the next start finds it.
  if (state_.hasUnexported()) (void)KeepWork(state_, platform_);
  platform_.quit();
}

}  // namespace ks::window
