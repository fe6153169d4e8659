#pragma once
// Every notice the tool shows, as an English/German pair. Texts are UTF-8 and used exactly as they
// stand, spelling included: players and other tools know them.

#include <string>
#include <string_view>

#include "misc/file_error.h"
#include "model/app_state.h"

namespace ks {

enum class Msg {
  // Loadout rules.
  M1,
  M2,
  M3,
  M4,
  M5,
  M6,
  M7,
  M8,
  M9,
  M10,
  // Game preferences.
  GameFolderMissing,
  ImportFailed,
  ExportSucceeded,
  ExportFailed,
  GameRunning,
  // Preset.
  PresetSaved,
  PresetMissing,
  PresetDamaged,
  PresetSaveFailed,
  // Exchange files; the path follows after CR LF.
  FileExported,
  FileImported,
  FileFailed,
  // Settings and start-up.
  FirstStart,
  FolderNotFound,
  SettingsNotWritten,
  // Editor window.
  SelectFavouriteFirst,
  ReadmeMissing,
  LaunchFailed,  // the program's name follows after CR LF
  // Unexported work: the question before it is lost, and the offer of what a forced end kept.
  AskUnexported,
  AskExportFirst,  // the question's buttons
  AskGoOn,
  OfferUnexported,  // the kept file's path follows after CR LF
  OfferLoad,
  OfferSkip,
  OfferReplacesGame,  // the favourites' numbers follow
  LinkFailed,         // what could not be opened follows after CR LF
  // Why a file failed, on its own line below the file's path.
  ReasonNoPermission,
  ReasonDiskFull,
  ReasonNotFound,
  ReasonNotRegular,
  ReasonTooLarge,
  ReasonLocked,
  // Settings and start-up: the second line of FolderNotFound, the folder the browser wants, with a
  // Windows example and with a Wine prefix's.
  FolderWanted,
  FolderWantedWine,
  // The import: why a file that could be read is not the game's preferences.
  ReasonNoPrefLine,
  // The line under a favourite marked "(?)": its start, then what the window cannot show; a weapon
  // row count, and a loadout without the armour word, as such items.
  UnknownNote,
  UnknownWeaponRows,
  UnknownNoArmour,
  // An exchange export: the favourites whose loadouts the file cannot hold, their numbers after it.
  FileLeftOut,
  // Why a file failed: the file itself is marked read-only.
  ReasonReadOnly,
  // A favourite shown as read that a server will not buy as it stands.
  ServerGivesEnergyPack,
  ServerDropsItem,
  // The question's third answer: back to the window, nothing done.
  AskBack,
};

struct MessagePair {
  std::string_view english;
  std::string_view german;
};

MessagePair Pair(Msg id);

// The text for the language: English for 0, German for any other value.
std::string_view Text(Msg id, LangIndex lang);

// Why the file failed, in the language; the system's own message where no class fits.
std::string Reason(const FileError& error, LangIndex lang);

// The notice of a failed file action: its text as it stands, then on lines of their own the file
// and the reason.
std::string FailureNotice(Msg id, LangIndex lang, const FileError& error);

}  // namespace ks
