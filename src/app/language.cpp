/*
 * Holds the window's fixed texts and item names as English/German pairs in constant tables and
 * hands them out read-only. WindowTexts, PackItems and GrenItems return views of whole tables,
 * where the position is the meaning: table order, pack code, grenade code. The palette and no-item
 * lookups pick one pair through At. ArmourLabel checks its own range and maps the two "no armour"
 * values to a shared pair.
 */
#include "app/language.h"

#include <array>
#include <cstddef>

namespace ks::lang {
namespace {

using enum Prop;

// The tooltip of cmbLang is written in the language the player would switch to.
constexpr auto Texts = std::to_array<WindowText>({
    {"cmdImport", Caption, "IMPORT T2", "IMPORT T2"},
    {"cmdImport", Tooltip, "Import favourites from TRIBES 2", "Favoriten aus TRIBES 2 importieren"},
    {"cmdExport", Caption, "EXPORT T2", "EXPORT T2"},
    {"cmdExport", Tooltip, "Export favourites back to TRIBES 2",
     "Favoriten wieder nach TRIBES 2 exportieren"},
    {"cmdLoadPre", Caption, "LOAD PRESET", "MUSTER LADEN"},
    {"cmdLoadPre", Tooltip, "Load previously saved preset for this favourite",
     "Gespeichertes Muster für diesen Favoriten laden"},
    {"cmdSavePre", Caption, "SAVE PRESET", "MUSTER SPEICHERN"},
    {"cmdSavePre", Tooltip, "Save THIS configuration as a preset",
     "DIESE Konfiguration als Muster speichern"},
    {"cmdImpFile", Caption, "IMPORT FILE", "IMPORT DATEI"},
    {"cmdImpFile", Tooltip, "IMPORT FAVOURITES FROM FILE", "IMPORTIERE FAVORITEN AUS DATEI"},
    {"cmdExpFile", Caption, "EXPORT FILE", "EXPORT DATEI"},
    {"cmdExpFile", Tooltip, "EXPORT FAVOURITES TO FILE", "EXPORTIERE FAVORITEN IN DATEI"},
    {"cmdLaunchLAN", Caption, "LAUNCH TRIBES2 SOLO/LAN", "STARTE TRIBES2 EINZEL/LAN"},
    {"cmdLaunchLAN", Tooltip, "LAUNCH TRIBES 2 FOR BOT-PLAYING OR LAN",
     "STARTE TRIBES 2 FÜR BOT-SPIELE ODER LAN-SPIELE"},
    {"cmdLaunchLINE", Caption, "LAUNCH TRIBES2 ONLINE", "STARTE TRIBES2 IM NETZ"},
    {"cmdLaunchLINE", Tooltip, "LAUNCH TRIBES 2 FOR ONLINE GAMING", "STARTE TRIBES 2 FÜR ONLINE SPIELEN"},
    {"lblDesc", Caption, "DESCRIPTION", "BESCHREIBUNG"},
    {"lblArmourHeading", Caption, "ARMOUR", "RÜSTUNG"},
    {"lblPack", Caption, "BACKPACK", "RUCKSACK"},
    {"lblGren", Caption, "GRENADES", "GRANATEN"},
    {"lblUnknown", Caption, "(?) Not shown: ", "(?) Nicht gezeigt: "},
    {"lblNotice2", Caption, "[ NOTICE ]", "[ HINWEIS ]"},
    {"lblAsk2", Caption, "[ QUESTION ]", "[ FRAGE ]"},
    {"lblKeys", Caption, "Ctrl+Z: undo\r\nCtrl+Y: redo", "Strg+Z: rückgängig\r\nStrg+Y: wiederholen"},
    {"lstFav", Tooltip, "Select a favourite to view and edit",
     "Wähle einen Favoriten zum anzeigen und editieren aus"},
    {"txtName", Tooltip, "CLICK TO EDIT DESCRIPTION", "KLICKEN UM BESCHREIBUNG ZU EDITIEREN"},
    {"picArmor", Tooltip, "Click to select armour", "Klicken um Rüstung auszuwählen"},
    {"picWeapon", Tooltip, "Click to change weapon", "Klicken um Waffe auszuwählen"},
    {"picDrop", Tooltip, "Click to select", "Klicken zum auswählen"},
    {"cmbPack", Tooltip, "Click to select backpack", "Klicken um Rucksack auszuwählen"},
    {"cmbGren", Tooltip, "Click to select grenades", "Kicken um Granaten auszuwählen"},
    {"cmbLang", Tooltip, "KLICKEN UM SPRACHE ZU ÄNDERN", "CLICK TO CHANGE LANGUAGE"},
    {"imgAbout", Tooltip, "-=[ ABOUT ]=-", "-=[ ÜBER ]=-"},
    {"imgEnd", Tooltip, "LEAVE THIS CUTE TOOL :-)", "VERLASSE DIESE KNUFFIGE TOOL :-)"},
});

// Eighteen entries, one per pack code 0..17: PackItems()[code] is the pack's name, so an insertion
// here shifts every later code.
constexpr std::array<MessagePair, 18> Packs = {{
    {"-NO PACK!-", "-KEIN RUCKSACK!-"},
    {"AMMUNITION PACK", "MUNITIONS-PACK"},
    {"ENERGY PACK", "ENERGIE-PACK"},
    {"REPAIR PACK", "REPARATUR-PACK"},
    {"SHIELD PACK", "SCHILD-PACK"},
    {"CLOACK PACK", "TARN-PACK"},
    {"SENSOR JAMMER PACK", "SENSORSTÖRER-PACK"},
    {"SATCHEL CHARGE", "FERNZÜND-BOMBE"},
    {"INVENTORY STATION", "INVENTAR-STATION"},
    {"MOTION SENSOR PACK", "BEWEGUNGSSENSOR-PACK"},
    {"PULSE SENSOR PACK", "HERZSENSOR-PACK"},
    {"SPIDER CLAMP TURRET", "BASIS-GESCHÜTZ"},
    {"LANDSPIKE TURRET", "GELÄNDE-GESCHÜTZ"},
    {"BARREL: ANTI-AIRCRAFT TURRET", "GESCHÜTZROHR: ANTI-FLUGZEUG"},
    {"BARREL: MISSILE TURRET", "GESCHÜTZROHR: RAKETEN"},
    {"BARREL: PLASMA TURRET", "GESCHÜTZROHR: PLASMA"},
    {"BARREL: MORTAR TURRET", "GESCHÜTZROHR: MÖRSER"},
    {"BARREL: ELF TURRET", "GESCHÜTZROHR: ELF"},
}};

// Six entries, one per grenade code 0..5, indexed the same way as Packs.
constexpr std::array<MessagePair, 6> Grens = {{
    {"-NO GRENADE!-", "-KEINE GRANATEN!-"},
    {"DAMAGE GRENADE", "NORMALE GRANATE"},
    {"CONCUSSION GRENADE", "VERWIRRGRANATE"},
    {"WHITEOUT GRENADE", "BLENDGRANATE"},
    {"FLARE GRENADE", "HITZEGRANATE"},
    {"DEPLOYABLE CAMERA", "ABLEGBARE KAMERA"},
}};

// Shared by ArmorNone and NoSlot in ArmourLabel, so both read as "no armour" in the view.
constexpr MessagePair NoArmour = {"-none-", "-keine-"};
// Indexed by armor - ArmorScout, so this order must follow the ArmorScout..ArmorJuggernaut run of
// ArmorKind.
constexpr std::array<MessagePair, 3> Armours = {{
    {"SCOUT", "FLITZER"},
    {"ASSAULT", "STURMRÜSTUNG"},
    {"JUGGERNAUT", "LEBENDE FESTUNG"},
}};

// Indexed by armour palette position k = 0..2 through At; out-of-range k gives an empty pair.
constexpr std::array<MessagePair, 3> ArmourTips = {{
    {"[ SCOUT ARMOUR ]", "[ FLITZER RÜSTUNG ]"},
    {"[ ASSAULT ARMOUR ]", "[ STURM RÜSTUNG ]"},
    {"[ JUGGERNAUT ARMOUR ]", "[ LEBENDE FESTUNG ]"},
}};

// Indexed by weapon palette position k = 0..9; k = 10 falls outside the ten entries and gives an
// empty pair.
constexpr std::array<MessagePair, 10> WeaponTips = {{
    {"[ BLASTER GUN ]", "[ BLASTER GEWEHR ]"},
    {"[ CHAINGUN ]", "[ MASCHIENENGEWEHR ]"},
    {"[ SPINFUSOR ]", "[ SPINFUSOR ]"},
    {"[ PLASMA RIFLE ]", "[ PLASMA GEWEHR ]"},
    {"[ GRENADE LAUNCHER ]", "[ GRANATWERFER ]"},
    {"[ MISSILE LAUNCHER ]", "[ PANZERFAUST ]"},
    {"[ FUSION MORTAR ]", "[ FUSIONSMÖRSER ]"},
    {"[ ELF PROJECTOR ]", "[ ELF PROJEKTOR ]"},
    {"[ SHOCKLANCE ]", "[ SCHOCKLANZE ]"},
    {"[ SNIPER RIFLE ]", "[ SCHARFSCHÜTZENGEWEHR ]"},
}};

// In the bracketed form of the palette names, so that a slot reads like the pictures it is picked from.
constexpr std::array<MessagePair, 4> NoItemTips = {{
    {"[ EMPTY SLOT ]", "[ LEERER PLATZ ]"},
    {"[ NO SLOT WITH THIS ARMOUR ]", "[ KEIN PLATZ MIT DIESER RÜSTUNG ]"},
    {"[ NO ARMOUR ]", "[ KEINE RÜSTUNG ]"},
    {"[ (?) UNKNOWN ITEM ]", "[ (?) UNBEKANNTES TEIL ]"},
}};

// Out-of-range indices give empty texts rather than reading past a table.
template <std::size_t N>
MessagePair At(const std::array<MessagePair, N>& table, int k) {
  // k < 0 is tested before the cast, because a negative int cast to size_t wraps to a huge value.
  // With k = -1 or k = N, for example k = 3 in ArmourTips, the function returns a default pair.
  if (k < 0 || static_cast<std::size_t>(k) >= N) return {};
  return table[static_cast<std::size_t>(k)];
}

}  // namespace

// Each span views a static constexpr array, so it stays valid for the program's whole run and
// never copies the table.
std::span<const WindowText> WindowTexts() { return Texts; }
std::span<const MessagePair> PackItems() { return Packs; }
std::span<const MessagePair> GrenItems() { return Grens; }

// Example: armor == ArmorScout + 2 gives Armours[2], JUGGERNAUT. Any value outside ArmorNone,
// NoSlot and the scout..juggernaut run gives nullopt, so callers must handle an unlabelled armour.
std::optional<MessagePair> ArmourLabel(ArmorKind armor) {
  if (armor == ArmorNone || armor == NoSlot) return NoArmour;
  if (armor >= ArmorScout && armor <= ArmorJuggernaut)
    return Armours[static_cast<std::size_t>(armor - ArmorScout)];
  return std::nullopt;
}

MessagePair ArmourPaletteTooltip(int k) { return At(ArmourTips, k); }
MessagePair WeaponPaletteTooltip(int k) { return At(WeaponTips, k); }
// The enum's value is used as the index, so NoItemTips must stay in the order EmptySlot, NoSlot,
// NoArmour, Unknown.
MessagePair NoItemTooltip(NoItem what) { return At(NoItemTips, static_cast<int>(what)); }

}  // namespace ks::lang
