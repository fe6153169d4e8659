// The command buttons: import from and export to the game, the preset, the exchange files.
#include <string>
#include <vector>

#include "misc/ascii.h"
#include "misc/file_exists.h"
#include "prefs/import_export.h"
#include "store/exchange.h"
#include "store/preset.h"
#include "window/editor.h"

namespace ks::window {

void Editor::cmdImport_Click() {
  // The game's favourites replace the table: unexported edits are offered to be exported first.
  if (!mayLoseWork()) return;
  LockControls();
  platform_.pumpEventsOnce();
  ImportFavs(state_, *this, platform_);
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
  if (ExportFavs(state_, *this, platform_)) RefreshFavList();
}

void Editor::cmdSavePre_Click() { SavePreset(state_, *this, platform_); }

void Editor::cmdLoadPre_Click() { LoadPresetClick(state_, *this, platform_); }

void Editor::cmdImpFile_Click() {
  if (!mayLoseWork()) return;
  ImportExchangeFile(state_, *this, platform_);
}

void Editor::cmdExpFile_Click() { ExportExchangeFile(state_, *this, platform_); }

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
  ImportExchangeFileFrom(path, state_, *this);
}

}  // namespace ks::window
