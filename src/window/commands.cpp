// The command buttons: import from and export to the game, the preset, the exchange files.
#include <string>
#include <vector>

#include "misc/ascii.h"
#include "misc/file_exists.h"
#include "model/fav_list.h"
#include "prefs/import_export.h"
#include "store/exchange.h"
#include "store/preset.h"
#include "window/editor.h"

namespace ks::window {

bool Editor::importFromGame() {
  const ImportOutcome outcome = ImportFavs(state_);
  // After a failure the list stays empty: nothing can be chosen from a table read in part.
  form_.lstFav.clear();
  if (outcome.ok) {
    for (int i = 0; i < FavCount; ++i) form_.lstFav.add(FavListEntry(state_, i));
  }
  if (!outcome.notice.empty()) ShowNotice(outcome.notice);
  if (outcome.gameMissing) platform_.quit();
  return outcome.ok;
}

bool Editor::exportToGame() {
  LockControls();
  const Outcome outcome = ExportFavs(state_, platform_);
  if (outcome.ok) platform_.beep();
  ShowNotice(outcome.notice);
  return outcome.ok;
}

void Editor::showFileImport(const Outcome& outcome) {
  if (!outcome.notice.empty()) ShowNotice(outcome.notice);
  if (outcome.ok) RefreshFavList();
}

void Editor::cmdImport_Click() {
  // The game's favourites replace the table: unexported edits are offered to be exported first.
  if (!mayLoseWork()) return;
  LockControls();
  platform_.pumpEventsOnce();
  importFromGame();
  form_.lstFav.enabled = true;
  form_.cmdImport.enabled = true;
  form_.cmdExport.enabled = true;
  // Favourite 0 of the fresh table becomes current and the window unlocks. After a failed import
  // the list is empty: nothing is selected, and a favourite chosen before shows what was read.
  selectFav(0);
  if (form_.lstFav.value() != 0) ShowFav();
}

void Editor::cmdExport_Click() {
  // In the game now: the list's marks of what was not go.
  if (exportToGame()) RefreshFavList();
}

void Editor::cmdSavePre_Click() {
  const Outcome outcome = SavePreset(state_, platform_);
  if (!outcome.notice.empty()) ShowNotice(outcome.notice);
}

void Editor::cmdLoadPre_Click() {
  const Outcome outcome = LoadPreset(state_, platform_);
  if (!outcome.notice.empty()) ShowNotice(outcome.notice);
  // Whatever the preset gave, a damaged one's part too, is shown; the beep says the click is done.
  RefreshFavList();
  platform_.beep();
}

void Editor::cmdImpFile_Click() {
  if (!mayLoseWork()) return;
  showFileImport(ImportExchangeFile(state_, platform_));
}

void Editor::cmdExpFile_Click() {
  const Outcome outcome = ExportExchangeFile(state_, platform_);
  if (!outcome.notice.empty()) ShowNotice(outcome.notice);
}

void Editor::Form_FilesDropped(const std::vector<std::string>& paths) {
  // Only when IMPORT FILE could be clicked and no palette is open: the import replaces the table
  // under whatever the window is busy with.
  if (!FavSelected || !form_.cmdImpFile.enabled || !form_.lstFav.enabled || noticePending() ||
      aboutWaitPending() || ask_)
    return;
  if (paths.size() != 1) return;
  const std::string& path = paths.front();
  // Any case of ".KJZ": a file passed from player to player may have lost its capitals. Only a
  // regular file: a pipe named like an exchange file would block the read.
  if (!EndsWithNoCase(path, ".KJZ") || !FileExists(path)) return;
  if (!mayLoseWork()) return;
  showFileImport(ImportExchangeFileFrom(path, state_));
}

}  // namespace ks::window
