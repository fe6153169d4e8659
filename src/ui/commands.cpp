// The command buttons: import from and export to the game, the preset, the exchange files.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "misc/paths.h"
#include "prefs/import_export.h"
#include "store/exchange.h"
#include "store/preset.h"
#include "ui/editor.h"

namespace ks::ui {
namespace {

// The file name ends in ".KJZ" in any case: a file passed from player to player may have lost its capitals.
bool NamesExchangeFile(std::string_view path) {
  constexpr std::string_view Extension = ".kjz";
  if (path.size() < Extension.size()) return false;
  const std::string_view tail = path.substr(path.size() - Extension.size());
  for (std::size_t i = 0; i < Extension.size(); ++i) {
    const char c = tail[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != Extension[i]) return false;
  }
  return true;
}

// Looked at without opening it: a pipe or device named like an exchange file would block a read.
bool IsRegularFile(const std::string& path) noexcept {
  try {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(ToFsPath(path), ec);
  } catch (...) {
    return false;  // a name the file system cannot take
  }
}

}  // namespace

void Editor::cmdImport_Click() {
  LockControls();
  platform_.pumpEventsOnce();
  ImportFavs(state_, *this, platform_);
  form_.lstFav.enabled = true;
  form_.cmdImport.enabled = true;
  form_.cmdExport.enabled = true;
  // The list was refilled without a selection, so selecting entry 0 raises its Click, which makes
  // favourite 0 current and unlocks the window. After a failed import the list is empty and
  // nothing is selected.
  form_.lstFav.select(0);
  ShowFav();
}

void Editor::cmdExport_Click() { ExportFavs(state_, *this, platform_); }

void Editor::cmdSavePre_Click() { SavePreset(state_, *this, platform_); }

void Editor::cmdLoadPre_Click() { LoadPresetClick(state_, *this, platform_); }

void Editor::cmdImpFile_Click() { ImportExchangeFile(state_, *this, platform_); }

void Editor::cmdExpFile_Click() { ExportExchangeFile(state_, *this, platform_); }

void Editor::Form_FilesDropped(const std::vector<std::string>& paths) {
  // Only when IMPORT FILE could be clicked and no palette is open: the import replaces the table
  // under whatever the window is busy with.
  if (!FavSelected || !form_.cmdImpFile.enabled || !form_.lstFav.enabled || NoticePending() ||
      AboutWaitPending())
    return;
  if (paths.size() != 1) return;
  const std::string& path = paths.front();
  if (!NamesExchangeFile(path) || !IsRegularFile(path)) return;
  ImportExchangeFileFrom(path, state_, *this);
}

}  // namespace ks::ui
