#include "prefs/import_export.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "misc/file_exists.h"
#include "misc/paths.h"
#include "misc/regular_file.h"
#include "misc/text_file.h"
#include "model/messages.h"
#include "model/names.h"
#include "prefs/backups.h"
#include "prefs/pref_lines.h"

namespace ks {
namespace {

std::string Notice(Msg id, const AppState& state) { return std::string(Text(id, state.Lang)); }

// The favourites as the game reads them: every assignment in the file, the last one of a variable
// winning. False, with `why` set, when the file cannot be read or holds no $pref:: line at all (it
// is then not the game's preferences, and an export must not take it for them).
bool ReadFavs(const std::string& path, LangIndex lang, FavTable& favs, FileError& why) {
  const std::optional<std::string> bytes = ReadFileBytes(path, GamePrefsReadCap, &why);
  if (!bytes) return false;
  bool prefs = false;
  for (const TextLine& line : SplitLines(*bytes)) {
    prefs = prefs || IsPrefLine(line.text);
    FavLine fav = RecognizeFavLine(line.text);
    if (fav.kind == FavLineKind::None) continue;
    FavRecord& rec = favs[static_cast<std::size_t>(fav.index)];
    (fav.kind == FavLineKind::Name ? rec.Name : rec.LoadoutText) = std::move(fav.value);
  }
  if (!prefs) why = {FileFailure::Other, path, std::string(Text(Msg::ReasonNoPrefLine, lang))};
  return prefs;
}

// Copies the file byte for byte, replacing the destination whole. An empty source fails: it cannot
// be the game's preferences. On failure `why` names the file that failed and the reason.
bool CopyFile(const std::string& from, const std::string& to, FileError& why) {
  const std::optional<std::string> bytes = ReadFileBytes(from, GamePrefsReadCap, &why);
  if (!bytes) return false;
  if (bytes->empty()) {
    why = {FileFailure::Other, from, {}};  // empty: nothing to say beyond the file
    return false;
  }
  return WriteFileAtomically(to, *bytes, &why);
}

// The name line the export writes for favourite `index`: the game gives a favourite without a name
// no place on its list and hides every favourite after it, so an empty name becomes the game's own
// default.
std::string ExportedNameLine(int index, const std::string& name) {
  return NameLine(index, name.empty() ? DefaultFavName(index) : ScriptSafeName(name));
}

// The favourite lines of the file, and where a missing one goes.
struct FavLines {
  std::array<bool, FavCount> hasName{};
  std::array<bool, FavCount> hasLoadout{};
  std::size_t insertAt = 0;
};

// Missing lines go before the end marker of the block the game writes; where there is none, after
// the last favourite line of the block, or of the file; in a file without either, at its end.
FavLines FindFavLines(const std::vector<TextLine>& lines) {
  FavLines found;
  std::optional<std::size_t> start, end, lastFav, lastInBlock;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& text = lines[n].text;
    if (!start && IsFavBlockStart(text)) start = n;
    if (start && !end && IsFavBlockEnd(text)) end = n;
    const FavLine fav = RecognizeFavLine(text);
    if (fav.kind == FavLineKind::None) continue;
    (fav.kind == FavLineKind::Name ? found.hasName : found.hasLoadout)[static_cast<std::size_t>(fav.index)] =
        true;
    lastFav = n;
    if (start && !end) lastInBlock = n;
  }
  if (end) {
    found.insertAt = *end;
  } else if (lastInBlock) {
    found.insertAt = *lastInBlock + 1;
  } else if (start) {
    found.insertAt = *start + 1;
  } else {
    found.insertAt = lastFav ? *lastFav + 1 : lines.size();
  }
  return found;
}

// The game's file as the export leaves it. Only what the player changed is written: a new name
// rewrites the favourite's name lines, an edited loadout its loadout lines (every copy, so that the
// one the game keeps, the last, says it too); every other line keeps its bytes and its line end. An
// empty name gets the game's default. Lines missing from the file are added: a name line for a
// favourite without one, a loadout line for an edited favourite without one; they take the file's
// own line end, and a file without a final line end keeps none.
std::vector<TextLine> RewrittenLines(std::vector<TextLine> lines, const AppState& state) {
  auto fav = [&state](int index) -> const FavRecord& { return state.Favs[static_cast<std::size_t>(index)]; };
  auto changed = [&state](int index) { return state.FavChanged[static_cast<std::size_t>(index)]; };
  auto renamed = [&](int index) {
    return changed(index) && fav(index).Name != state.asRead[static_cast<std::size_t>(index)].Name;
  };
  std::array<std::optional<std::string>, FavCount> loadouts;
  for (int i = 0; i < FavCount; ++i) {
    if (changed(i) && state.loadoutEdited(i)) loadouts[static_cast<std::size_t>(i)] = EditedLoadout(fav(i));
  }

  for (TextLine& line : lines) {
    const FavLine lineFav = RecognizeFavLine(line.text);
    const int i = lineFav.index;
    if (lineFav.kind == FavLineKind::Name && (renamed(i) || lineFav.value.empty())) {
      line.text = ExportedNameLine(i, fav(i).Name);
    } else if (lineFav.kind == FavLineKind::Loadout && loadouts[static_cast<std::size_t>(i)]) {
      line.text = LoadoutLine(i, *loadouts[static_cast<std::size_t>(i)]);
    }
  }

  const FavLines found = FindFavLines(lines);
  const std::string end(FileLineEnd(lines));
  std::vector<TextLine> added;
  for (int i = 0; i < FavCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!found.hasName[k]) added.push_back({ExportedNameLine(i, fav(i).Name), end});
    if (!found.hasLoadout[k] && loadouts[k]) added.push_back({LoadoutLine(i, *loadouts[k]), end});
  }
  if (added.empty()) return lines;
  if (found.insertAt == lines.size() && !lines.empty() && lines.back().end.empty()) {
    lines.back().end = end;
    added.back().end.clear();
  }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(found.insertAt), added.begin(), added.end());
  return lines;
}

// Writes the copy back over the game's file as RewrittenLines says; false when anything fails, with
// `why` set.
bool Rewrite(const std::string& from, const std::string& to, const AppState& state, FileError& why) {
  const std::optional<std::string> bytes = ReadFileBytes(from, GamePrefsReadCap, &why);
  if (!bytes) return false;
  if (bytes->empty()) {
    why = {FileFailure::Other, from, {}};  // an empty file
    return false;
  }
  return WriteFileAtomically(to, JoinLines(RewrittenLines(SplitLines(*bytes), state)), &why);
}

}  // namespace

std::string ClientPrefsPath(const AppState& state) { return GamePrefsPath(state.GamePath); }

std::string ClientPrefsTmpPath(const AppState& state) { return GamePrefsTmpPath(state.GamePath); }

std::string ClientPrefsBackupPath(const Platform& platform) {
  return JoinFile(platform.toolFolder(), "ClientPrefs_BACKUP.cs");
}

ImportOutcome ImportFavs(AppState& state) {
  state.ImportSucceeded = false;
  state.Favs = FavTable{};
  state.FavChanged = {};
  state.FavUnknownItems = {};
  state.asRead = FavTable{};
  ImportOutcome outcome;
  const std::string path = ClientPrefsPath(state);
  if (!FileExists(path)) {
    outcome.gameMissing = true;
    outcome.notice = Notice(Msg::GameFolderMissing, state);
    return outcome;
  }
  FileError why;
  if (!ReadFavs(path, state.Lang, state.Favs, why)) {
    outcome.notice = FailureNotice(Msg::ImportFailed, state.Lang, why);
    return outcome;
  }
  for (std::size_t i = 0; i < FavCount; ++i) {
    ParseFavString(state.Favs[i]);
    state.FavUnknownItems[i] = !ShowsWholeLoadout(state.Favs[i]);
  }
  state.asRead = state.Favs;
  state.ImportSucceeded = true;
  outcome.ok = true;
  return outcome;
}

Outcome ExportFavs(AppState& state, Platform& platform) {
  if (!state.ImportSucceeded) {
    // The table holds a partial read at best; writing it would overwrite the player's favourites.
    return {false, Notice(Msg::ImportFailed, state)};
  }
  if (platform.isGameRunning()) {
    // The game writes its preferences back from memory when it quits: this export would be lost.
    return {false, Notice(Msg::GameRunning, state)};
  }
  const std::string prefs = ClientPrefsPath(state);
  const std::string tmp = ClientPrefsTmpPath(state);
  FileError why;
  if (!CopyFile(prefs, ClientPrefsBackupPath(platform), why) ||
      !KeepDatedBackup(prefs, platform.toolFolder(), why) || !CopyFile(prefs, tmp, why) ||
      !Rewrite(tmp, prefs, state, why)) {
    return {false, FailureNotice(Msg::ExportFailed, state.Lang, why)};
  }
  state.markExported();
  return {true, Notice(Msg::ExportSucceeded, state)};
}

}  // namespace ks
