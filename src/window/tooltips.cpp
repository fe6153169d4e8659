/*
 * Builds the tooltip texts of the window's pictures in the chosen language. NamePictures is the
 * only entry point: for a shown favourite it names the armour, each weapon slot and the pack
 * through ArmourName, WeaponName and PackName, and joins the first two with the control's general
 * hint from the language table through WithHint. It then renames the items of an open palette, so
 * a language switch reaches every visible picture.
 */
#include "window/tooltips.h"

#include <string>
#include <string_view>

#include "app/language.h"

namespace ks::window {
namespace {

using lang::NoItem;

// The general hint of a control from the language table ("Click to change weapon").
std::string_view Hint(std::string_view control, LangIndex lang) {
  // The first Tooltip entry for the control counts. Without one the view is empty, and WithHint
  // adds no dash.
  for (const lang::WindowText& t : lang::WindowTexts()) {
    if (t.control == control && t.prop == lang::Prop::Tooltip) return lang::Pick({t.english, t.german}, lang);
  }
  return {};
}

std::string WithHint(const MessagePair& name, std::string_view hint, LangIndex lang) {
  std::string tip(lang::Pick(name, lang));
  if (!hint.empty()) tip.append(" - ").append(hint);
  return tip;
}

MessagePair ArmourName(ArmorKind armor) {
  if (armor == ArmorNone || armor == NoSlot) return lang::NoItemTooltip(NoItem::NoArmour);
  // Kinds from ArmorScout to ArmorJuggernaut index the armour palette tooltips from 0. Any other
  // value is named unknown.
  if (armor >= ArmorScout && armor <= ArmorJuggernaut) return lang::ArmourPaletteTooltip(armor - ArmorScout);
  return lang::NoItemTooltip(NoItem::Unknown);
}

MessagePair WeaponName(WeaponCode code) {
  if (code == 0) return lang::NoItemTooltip(NoItem::EmptySlot);
  if (code == NoSlot) return lang::NoItemTooltip(NoItem::NoSlot);
  if (code >= Blaster && code <= LaserRifle) return lang::WeaponPaletteTooltip(code - Blaster);
  return lang::NoItemTooltip(NoItem::Unknown);
}

std::string PackName(PackCode pack, LangIndex lang) {
  const auto items = lang::PackItems();
  // An out-of-range pack is named unknown, without the brackets that a listed pack gets.
  if (pack < 0 || static_cast<std::size_t>(pack) >= items.size())
    return std::string(lang::Pick(lang::NoItemTooltip(NoItem::Unknown), lang));
  return "[ " + std::string(lang::Pick(items[static_cast<std::size_t>(pack)], lang)) + " ]";
}

}  // namespace

void NamePictures(MainForm& form, const FavRecord* shown, int paletteKind, LangIndex lang) {
  if (shown != nullptr) {
    form.picArmor.tooltip = WithHint(ArmourName(shown->Armor), Hint("picArmor", lang), lang);
    const std::string_view weaponHint = Hint("picWeapon", lang);
    for (int n = 0; n < WeaponPictureCount; ++n) {
      const WeaponCode code = shown->Weapon[static_cast<std::size_t>(n)];
      // A slot the armour lacks cannot be picked into: no hint to click it.
      form.picWeapon(n).tooltip = WithHint(WeaponName(code), code == NoSlot ? "" : weaponHint, lang);
    }
    form.picPack.tooltip = PackName(shown->Pack, lang);
  }
  // A palette left open over a language switch names its items in the new language.
  for (int k = 0; k < DropPictureCount; ++k) {
    Control& pic = form.picDrop(k);
    if (!pic.visible) continue;
    // Only the first three drop pictures get armour names. Palette kinds other than 1 and 2 leave
    // the tooltips as they were.
    if (paletteKind == 1 && k < 3) pic.tooltip = std::string(lang::Pick(lang::ArmourPaletteTooltip(k), lang));
    if (paletteKind == 2) pic.tooltip = std::string(lang::Pick(lang::WeaponPaletteTooltip(k), lang));
  }
}

}  // namespace ks::window
