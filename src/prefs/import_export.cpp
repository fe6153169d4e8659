#include "prefs/import_export.h"

#include <optional>

#include "misc/file_exists.h"
#include "misc/paths.h"
#include "misc/regular_file.h"
#include "misc/text_file.h"
#include "model/messages.h"
#include "prefs/pref_lines.h"

namespace ks {
namespace {

std::string Notice(Msg id, const AppState& state) { return std::string(Text(id, state.Lang)); }

// Reads the block of favourite lines into the table; false on any import failure, with `why` set
// when the file itself could not be read.
bool ReadFavBlock(const std::string& path, FavTable& favs, FileError& why) {
  std::optional<LineReader> in = LineReader::open(path, GamePrefsReadCap, &why);
  if (!in) return false;
  std::string line;
  do {
    if (!in->readLine(line)) return false;  // no start marker
  } while (!IsFavBlockStart(line));
  std::string value;
  do {
    if (!in->readLine(line)) return false;  // the start marker was the last line
    if (IsFavBlockEnd(line)) break;
    const FavLine fav = RecognizeFavLine(line);
    if (fav.kind == FavLineKind::None) continue;
    if (!CutFavValue(line, fav.index, value)) return false;
    FavRecord& rec = favs[static_cast<std::size_t>(fav.index)];
    (fav.kind == FavLineKind::Name ? rec.Name : rec.LoadoutText) = value;
  } while (!in->atEnd());
  return true;
}

// Writes every line of `from` to `to` as `edit` leaves it, each ending in CR LF, replacing the
// destination whole. At least one line must be read: an empty source fails. On failure `why` names
// the file that failed and the reason.
template <class Edit>
bool CopyLines(const std::string& from, const std::string& to, FileError& why, Edit edit) {
  std::optional<LineReader> in = LineReader::open(from, GamePrefsReadCap, &why);
  if (!in) return false;
  AtomicTextWriter out;
  auto writeFailed = [&out, &why] {
    why = out.failure();
    return false;
  };
  if (!out.open(to)) return writeFailed();
  std::string line;
  do {
    if (!in->readLine(line)) {
      why = {FileFailure::Other, from, {}};  // empty: nothing to say beyond the file
      return false;
    }
    edit(line);
    if (!out.writeLine(line)) return writeFailed();
  } while (!in->atEnd());
  return out.commit() || writeFailed();
}

bool CopyLines(const std::string& from, const std::string& to, FileError& why) {
  return CopyLines(from, to, why, [](std::string&) {});
}

// Writes the copy back over the game's file with the favourite lines composed from the table.
bool Rewrite(const std::string& from, const std::string& to, const FavTable& favs, FileError& why) {
  return CopyLines(from, to, why, [&favs](std::string& line) {
    const FavLine fav = RecognizeFavLine(line);
    switch (fav.kind) {
      case FavLineKind::Name:
        // A name the game's script could not compile would cost the player every preference.
        line = NameLine(fav.index, ScriptSafeName(favs[static_cast<std::size_t>(fav.index)].Name));
        break;
      case FavLineKind::Loadout: line = LoadoutLine(fav.index, ComposeFavString(favs, fav.index)); break;
      case FavLineKind::None: break;
    }
  });
}

}  // namespace

std::string ClientPrefsPath(const AppState& state) { return GamePrefsPath(state.GamePath); }

std::string ClientPrefsTmpPath(const AppState& state) { return GamePrefsTmpPath(state.GamePath); }

std::string ClientPrefsBackupPath(const Platform& platform) {
  return JoinFile(platform.toolFolder(), "ClientPrefs_BACKUP.cs");
}

void ImportFavs(AppState& state, WindowOps& window, Platform& platform) {
  state.ImportSucceeded = false;
  state.Favs = FavTable{};
  state.FavChanged = {};
  state.Unexported = false;
  window.FavListClear();
  const std::string path = ClientPrefsPath(state);
  if (!FileExists(path)) {
    window.ShowNotice(Notice(Msg::GameFolderMissing, state));
    platform.quit();
  }
  FileError why;
  bool ok = ReadFavBlock(path, state.Favs, why);
  for (int i = 0; ok && i < FavCount; ++i) ok = ParseFavString(state.Favs[static_cast<std::size_t>(i)]);
  if (!ok) {
    // A file that could not be read says where and why; a block that could not be understood is
    // the file format's notice alone.
    window.ShowNotice(why.failed() ? FailureNotice(Msg::ImportFailed, state.Lang, why)
                                   : Notice(Msg::ImportFailed, state));
    return;
  }
  for (int i = 0; i < FavCount; ++i) window.FavListAppend(FavListEntry(state.Favs, i));
  window.ShowFav();
  state.ImportSucceeded = true;
}

bool ExportFavs(AppState& state, WindowOps& window, Platform& platform) {
  window.LockControls();
  if (!state.ImportSucceeded) {
    // The table holds a partial read at best; writing it would overwrite the player's favourites.
    window.ShowNotice(Notice(Msg::ImportFailed, state));
    return false;
  }
  if (platform.isGameRunning()) {
    // The game writes its preferences back from memory when it quits: this export would be lost.
    window.ShowNotice(Notice(Msg::GameRunning, state));
    return false;
  }
  const std::string prefs = ClientPrefsPath(state);
  const std::string tmp = ClientPrefsTmpPath(state);
  FileError why;
  if (!CopyLines(prefs, ClientPrefsBackupPath(platform), why) || !CopyLines(prefs, tmp, why) ||
      !Rewrite(tmp, prefs, state.Favs, why)) {
    window.ShowNotice(FailureNotice(Msg::ExportFailed, state.Lang, why));
    return false;
  }
  state.Unexported = false;
  platform.beep();
  window.ShowNotice(Notice(Msg::ExportSucceeded, state));
  return true;
}

}  // namespace ks
