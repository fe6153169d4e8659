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

// Copies every line of `from` to `to`, each ending in CR LF, replacing the destination whole. At
// least one line must be read: an empty source fails. On failure `why` names the file that failed
// and the reason.
bool CopyLines(const std::string& from, const std::string& to, FileError& why) {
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
    if (!out.writeLine(line)) return writeFailed();
  } while (!in->atEnd());
  return out.commit() || writeFailed();
}

// The name line the export writes for favourite `index`: the game gives a favourite without a name
// no place on its list and hides every favourite after it, so an empty name becomes the game's own
// default.
std::string ExportedNameLine(int index, const std::string& name) {
  return NameLine(index, name.empty() ? DefaultFavName(index) : ScriptSafeName(name));
}

// The favourite lines of the block the import reads, and where a missing one goes.
struct BlockLines {
  std::array<bool, FavCount> hasName{};
  std::array<bool, FavCount> hasLoadout{};
  std::array<bool, FavCount> nameAnywhere{};  // a name line in or outside the block
  std::optional<std::size_t> insertAt;        // none when the file has no block
};

BlockLines FindBlockLines(const std::vector<std::string>& lines) {
  BlockLines block;
  for (const std::string& line : lines) {
    const FavLine fav = RecognizeFavLine(line);
    if (fav.kind == FavLineKind::Name) block.nameAnywhere[static_cast<std::size_t>(fav.index)] = true;
  }
  std::size_t i = 0;
  while (i < lines.size() && !IsFavBlockStart(lines[i])) ++i;
  if (i == lines.size()) return block;
  // Before the block's end marker; where there is none, after its last favourite line.
  std::size_t insertAt = ++i;
  for (; i < lines.size() && !IsFavBlockEnd(lines[i]); ++i) {
    const FavLine fav = RecognizeFavLine(lines[i]);
    if (fav.kind == FavLineKind::None) continue;
    (fav.kind == FavLineKind::Name ? block.hasName : block.hasLoadout)[static_cast<std::size_t>(fav.index)] =
        true;
    insertAt = i + 1;
  }
  block.insertAt = i < lines.size() ? i : insertAt;
  return block;
}

// The game's file as the export leaves it, or nothing when a line the player needs has no place.
// A favourite the player did not change keeps its lines as they stand (only an empty name gets the
// default); a changed one is written from the table. Lines missing from the block are added there:
// the name of a favourite without any name line, and the name and loadout of a changed favourite.
// An unchanged name that stands only outside the block stays the one the game reads.
std::optional<std::vector<std::string>> RewrittenLines(const std::vector<std::string>& lines,
                                                       const AppState& state) {
  auto fav = [&state](int index) -> const FavRecord& { return state.Favs[static_cast<std::size_t>(index)]; };
  auto changed = [&state](int index) { return state.FavChanged[static_cast<std::size_t>(index)]; };

  std::vector<std::string> added;
  const BlockLines block = FindBlockLines(lines);
  for (int i = 0; i < FavCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (!block.hasName[k] && (changed(i) || !block.nameAnywhere[k])) {
      added.push_back(ExportedNameLine(i, fav(i).Name));
    }
    if (!block.hasLoadout[k] && changed(i)) added.push_back(LoadoutLine(i, ExportedFavString(fav(i))));
  }
  if (!added.empty() && !block.insertAt) return std::nullopt;

  std::vector<std::string> out;
  out.reserve(lines.size() + added.size());
  std::string value;
  for (std::size_t n = 0; n <= lines.size(); ++n) {
    if (block.insertAt && n == *block.insertAt) out.insert(out.end(), added.begin(), added.end());
    if (n == lines.size()) break;
    const std::string& line = lines[n];
    const FavLine lineFav = RecognizeFavLine(line);
    if (lineFav.kind == FavLineKind::Name) {
      const bool emptyName = CutFavValue(line, lineFav.index, value) && value.empty();
      out.push_back(changed(lineFav.index) || emptyName
                        ? ExportedNameLine(lineFav.index, fav(lineFav.index).Name)
                        : line);
    } else if (lineFav.kind == FavLineKind::Loadout && changed(lineFav.index)) {
      out.push_back(LoadoutLine(lineFav.index, ExportedFavString(fav(lineFav.index))));
    } else {
      out.push_back(line);
    }
  }
  return out;
}

// Writes the copy back over the game's file as RewrittenLines says; false when anything fails, with
// `why` set.
bool Rewrite(const std::string& from, const std::string& to, const AppState& state, FileError& why) {
  std::optional<LineReader> in = LineReader::open(from, GamePrefsReadCap, &why);
  if (!in) return false;
  std::vector<std::string> lines;
  std::string line;
  do {
    if (!in->readLine(line)) {
      why = {FileFailure::Other, from, {}};  // an empty file
      return false;
    }
    lines.push_back(line);
  } while (!in->atEnd());
  const std::optional<std::vector<std::string>> rewritten = RewrittenLines(lines, state);
  if (!rewritten) {
    // The favourites block is gone from the file since the import: the lines to add have no place.
    why = {FileFailure::Other, to, {}};
    return false;
  }
  return WriteLinesAtomically(to, *rewritten, nullptr, &why);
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
  state.Unexported = false;
  ImportOutcome outcome;
  const std::string path = ClientPrefsPath(state);
  if (!FileExists(path)) {
    outcome.gameMissing = true;
    outcome.notice = Notice(Msg::GameFolderMissing, state);
    return outcome;
  }
  FileError why;
  bool ok = ReadFavBlock(path, state.Favs, why);
  for (int i = 0; ok && i < FavCount; ++i) ok = ParseFavString(state.Favs[static_cast<std::size_t>(i)]);
  if (!ok) {
    // A file that could not be read says where and why; a block that could not be understood is
    // the file format's notice alone.
    outcome.notice =
        why.failed() ? FailureNotice(Msg::ImportFailed, state.Lang, why) : Notice(Msg::ImportFailed, state);
    return outcome;
  }
  for (std::size_t i = 0; i < FavCount; ++i) state.FavUnknownItems[i] = !ShowsWholeLoadout(state.Favs[i]);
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
  if (!CopyLines(prefs, ClientPrefsBackupPath(platform), why) || !CopyLines(prefs, tmp, why) ||
      !Rewrite(tmp, prefs, state, why)) {
    return {false, FailureNotice(Msg::ExportFailed, state.Lang, why)};
  }
  state.Unexported = false;
  return {true, Notice(Msg::ExportSucceeded, state)};
}

}  // namespace ks
