/*
 * Holds every notice as an English/German pair and picks a text by message id and language. It
 * also builds the notice for a failed file action. FailureNotice takes the message's text and adds
 * the file's path and the reason from Reason. Reason maps a failure kind to a message and falls
 * back to the system's own text.
 */
#include "model/messages.h"

#include <array>
#include <cstddef>

namespace ks {
namespace {

// Pairs are indexed by the Msg enumerator's value, so the order must match the enum exactly. For
// example, ReasonReadOnly is index 49, after FileLeftOut and not beside the other reasons, and
// AskBack is index 52. Too many initializers fail to compile; too few leave empty pairs at the
// end. Texts with {n} or {m} are returned with those marks unreplaced.
constexpr std::array<MessagePair, 53> Pairs = {{
    {"Weapons cannot be selected twice!", "Waffen können nicht doppelt ausgewählt sein!"},
    {"ENERGY-PACK is mandatory when using SNIPER-RIFLE!",
     "ENERGIE-PACK ist erforderlich für SCHARFSCHÜTZEN!"},
    {"SCOUT-Armour cannot carry the MISSLE-LAUNCHER or FUSION MORTAR !",
     "Der FLITZER kann weder eine PANZERFAUST noch den FUSIONSMÖRSER tragen!"},
    {"Only JUGGERNAUT-Armour can carry the FUSION MORTAR !",
     "Nur die LEBENDE FESTUNG kann den FUSIONSMÖRSER trage!"},
    {"Only SCOUT-Armour can carry the SNIPER-RIFLE !",
     "Nur der FLITZER kann das SCHARFSCHÜTZENGEWEHR tragen!"},
    {"Only SCOUT-Armour can carry the CLOACK-Pack", "Nur der FLITZER kann das TARNPACK tragen!"},
    {"Only SCOUT-Armour can carry the SATCHEL-Pack", "Nur der FLITZER kann die FERNZÜNDBOMBE tragen!"},
    {"SCOUT-Armour cannot carry the INVENTORY STATION", "Der FLITZER kann keine INVENTARSTATION tragen!"},
    {"SCOUT-Armour cannot carry a TURRET", "Der FLITZER kann keine GESCHÜTZE tragen!"},
    {"SCOUT-Armour cannot carry a BARREL", "Der FLITZER kann keine GESCHÜTZTURMROHRE tragen!"},
    {"TRIBES 2 Directory not found, exiting...", "TRIBES 2 Verzeichnis konnte nicht gefunden werden..."},
    {"Error occured while importing, maybe new fileformat ?",
     "Ein Fehler trat beim importieren auf, möglicherweise ein neues Dateiformat ?"},
    {"Your config has been exported successfully !", "Deine Konfiguration wurde erfolgreich exportiert !"},
    {"An unexpected error has been occured...sorry :-(", "Ein unerwarteter Fehler trat auf, sorry :-("},
    {"TRIBES 2 is running: it rewrites ClientPrefs.cs when it quits. Quit the game first, then export !",
     "TRIBES 2 läuft: es überschreibt ClientPrefs.cs beim Beenden. Beende erst das Spiel, dann exportiere !"},
    {"Preset successfully saved...", "Muster erfolgreich gespeichert..."},
    {"There is no presetfile. Create one first !", "Keine Musterdatei vorhanden, erstelle erstmal eine !"},
    {"Presetfile is damaged and now deleted. Create a new one !",
     "Musterdatei ist beschädigt und nun gelöscht. Erstelle eine neue !"},
    {"An error occured while saving ?!?!", "Ein Fehler beim Speichern trat auf ?!?!"},
    {"Successfully exported to ", "Erfolgreich exportiert nach "},
    {"Successfully imported from ", "Erfolgreich importiert aus "},
    {"An unexpected error occured ?!", "Unerwarteter Fehler aufgetreten ?!"},
    {"Because this is the first start, show me the TRIBES 2 ROOT-Directory...",
     "Da das der erste Start ist, zeig mir bitte das TRIBES 2 ROOT-Verzeichnis..."},
    {"TRIBES 2-Directory not found, please show it to me...",
     "TRIBES 2-Verzeichnis nicht gefunden, bitte zeig es mir..."},
    {"Cannot write to config-file, changes not saved!",
     "Kann nicht in Konfigdatei schreiben, Änderungen nicht gesichert!"},
    {"Select a favourite first!", "Wähle erst einen Favoriten aus!"},
    {"README.TXT not found. What did u do to it ?",
     "README.TXT nicht gefunden, was hast du damit angestellt ?"},
    {"TRIBES 2 could not be started...sorry :-(", "TRIBES 2 konnte nicht gestartet werden, sorry :-("},
    {"Your changes have not been exported to TRIBES 2 yet. Export them first?",
     "Deine Änderungen sind noch nicht nach TRIBES 2 exportiert. Erst exportieren?"},
    {"EXPORT FIRST", "ERST EXPORTIEREN"},
    {"DISCARD CHANGES", "VERWERFEN"},
    {"Kitsmith was ended before your changes were exported. They were kept in this file; load them again?",
     "Kitsmith wurde beendet, bevor deine Änderungen exportiert waren. Sie sind in dieser Datei; wieder "
     "laden?"},
    {"LOAD THEM", "LADEN"},
    {"NO, THANKS", "NEIN, DANKE"},
    {"The game changed these too since; yours replace them:",
     "Das Spiel hat diese seither auch geändert; deine ersetzen sie:"},
    {"This could not be opened:", "Das konnte nicht geöffnet werden:"},
    {"No permission, or the folder or disk is read-only.",
     "Keine Berechtigung, oder Ordner oder Datenträger ist schreibgeschützt."},
    {"The disk is full.", "Der Datenträger ist voll."},
    {"The file or its folder does not exist.", "Die Datei oder ihr Ordner existiert nicht."},
    {"This is not a regular file.", "Das ist keine gewöhnliche Datei."},
    {"The file is too large.", "Die Datei ist zu groß."},
    {"Another program is using the file.", "Ein anderes Programm benutzt die Datei."},
    {"(the folder that holds gamedata, e.g. C:\\Dynamix\\Tribes2)",
     "(der Ordner, in dem gamedata liegt, z.B. C:\\Dynamix\\Tribes2)"},
    {"(the folder that holds gamedata, e.g. ~/.wine/drive_c/Dynamix/Tribes2)",
     "(der Ordner, in dem gamedata liegt, z.B. ~/.wine/drive_c/Dynamix/Tribes2)"},
    {"It holds no $pref:: line: these are not the game's preferences.",
     "Sie enthält keine $pref::-Zeile: das sind nicht die Einstellungen des Spiels."},
    {"(?) Not shown: ", "(?) Nicht gezeigt: "},
    {"{n} of {m} weapon rows", "{n} von {m} Waffenreihen"},
    {"no armour word", "kein Rüstungswort"},
    {"Left out, kept as read (this file cannot hold their loadouts): favourite",
     "Ausgelassen, wie gelesen behalten (diese Datei fasst ihre Ausrüstung nicht): Favorit"},
    {"The file is read-only.", "Die Datei ist schreibgeschützt."},
    {"(!) A server gives this favourite the ENERGY-PACK instead of its pack",
     "(!) Ein Server gibt diesem Favoriten das ENERGY-PACK statt seines Packs"},
    {"(!) A server does not hand out what this armour cannot carry",
     "(!) Ein Server gibt nicht aus, was diese Rüstung nicht tragen kann"},
    {"BACK", "ZURÜCK"},
}};

// The enum's last value plus one must equal the array's declared size. Adding an enumerator
// therefore forces the count in the type to change as well.
static_assert(Pairs.size() == static_cast<std::size_t>(Msg::AskBack) + 1, "one pair per message id");

}  // namespace

// There is no bounds check: each Msg value is in range by the assertion above.
MessagePair Pair(Msg id) { return Pairs[static_cast<std::size_t>(id)]; }

// Only LangEnglish (0) picks English; 1, -1 or any other value gives German.
std::string_view Text(Msg id, LangIndex lang) {
  const MessagePair p = Pair(id);
  return lang == LangEnglish ? p.english : p.german;
}

// Each failure kind that has its own message gets its text in the chosen language.
std::string Reason(const FileError& error, LangIndex lang) {
  switch (error.kind) {
    case FileFailure::NoPermission: return std::string(Text(Msg::ReasonNoPermission, lang));
    case FileFailure::DiskFull: return std::string(Text(Msg::ReasonDiskFull, lang));
    case FileFailure::NotFound: return std::string(Text(Msg::ReasonNotFound, lang));
    case FileFailure::NotRegular: return std::string(Text(Msg::ReasonNotRegular, lang));
    case FileFailure::TooLarge: return std::string(Text(Msg::ReasonTooLarge, lang));
    case FileFailure::Locked: return std::string(Text(Msg::ReasonLocked, lang));
    case FileFailure::ReadOnly: return std::string(Text(Msg::ReasonReadOnly, lang));
    // These kinds have no text of their own and fall through to the system's message below.
    case FileFailure::None:
    case FileFailure::Other: break;
  }
  // The system's text is returned as it stands, untranslated; it is empty when the FileError holds
  // none.
  return error.system;
}

// Example: SettingsNotWritten in English, path "a.cs", kind ReadOnly gives "Cannot write to
// config-file, changes not saved!\r\na.cs\r\nThe file is read-only."
std::string FailureNotice(Msg id, LangIndex lang, const FileError& error) {
  std::string text(Text(id, lang));
  // Lines are separated by CR LF; an empty path adds no line.
  if (!error.path.empty()) text += "\r\n" + error.path;
  // An empty reason adds nothing, so the notice never ends with a bare CR LF.
  if (const std::string why = Reason(error, lang); !why.empty()) text += "\r\n" + why;
  return text;
}

}  // namespace ks
