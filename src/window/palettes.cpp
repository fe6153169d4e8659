// The armour and weapon picture palettes.
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "app/language.h"
#include "model/messages.h"
#include "model/rules.h"
#include "window/editor.h"

namespace ks::window {
namespace {

constexpr std::array<Pic, 3> ArmourPics{Pic::Light, Pic::Medium, Pic::Heavy};
static_assert(WeaponPics.size() == DropPictureCount, "the weapon palette shows every weapon");

// The controls a palette keeps from being used while it is open.
void DisableAroundPalette(MainForm& f) {
  f.cmbGren.enabled = false;
  f.lstFav.enabled = false;
  f.cmbPack.enabled = false;
  for (int i = 0; i < WeaponPictureCount; ++i) f.picWeapon(i).enabled = false;
}

}  // namespace

void Editor::picArmor_Click() {
  if (!FavSelected) {
    ShowNotice(std::string(Text(Msg::SelectFavouriteFirst, state_.Lang)));
    return;
  }
  MainForm& f = form_;
  const double left = f.picArmor.left, top = f.picArmor.top, width = f.picArmor.width,
               height = f.picArmor.height;
  PaletteKind = 1;
  for (int k = 0; k < 3; ++k) f.picDrop(k).picture = ArmourPics[static_cast<std::size_t>(k)];
  // Weapon pictures left over from a weapon palette that was never picked from would otherwise
  // stay clickable and be read as armour kinds 4 to 10.
  for (int k = 3; k < DropPictureCount; ++k) f.picDrop(k).visible = false;
  DisableAroundPalette(f);
  f.shpDrop.bringToFront();
  for (int k = 0; k < 3; ++k) {
    f.picDrop(k).move(left + (k - 1) * width, top);
    f.picDrop(k).tooltip = std::string(lang::Pick(lang::ArmourPaletteTooltip(k), state_.Lang));
  }
  f.shpDrop.move(left - width - 8 * TwipsPerPixelX, top - 8 * TwipsPerPixelY);
  f.shpDrop.width = 3 * width + 15 * TwipsPerPixelX;
  f.shpDrop.height = height + 15 * TwipsPerPixelY;
  for (int k = 0; k < 3; ++k) {
    f.picDrop(k).visible = true;
    f.picDrop(k).bringToFront();
  }
  f.shpDrop.visible = true;
}

void Editor::picWeapon_Click(int i) {
  if (!FavSelected) {
    ShowNotice(std::string(Text(Msg::SelectFavouriteFirst, state_.Lang)));
    return;
  }
  MainForm& f = form_;
  LockControls();
  PaletteKind = 2;
  PaletteSlot = i;
  for (int k = 0; k < DropPictureCount; ++k) {
    f.picDrop(k).picture = WeaponPics[static_cast<std::size_t>(k)];
    f.picDrop(k).tooltip = std::string(lang::Pick(lang::WeaponPaletteTooltip(k), state_.Lang));
  }
  DisableAroundPalette(f);
  f.shpDrop.bringToFront();

  // Slots 3 and 4 open at the height of slot 2, so that the grid stays inside the window.
  const double m = std::round(f.picWeapon(i <= 2 ? i : 2).top);
  const double left = f.picWeapon(i).left;
  const double w = PalettePicWidth, h = PalettePicHeight;
  for (int k = 0; k < DropPictureCount; ++k) {
    const int row = k / 4, column = k % 4;  // column 0 is the rightmost
    f.picDrop(k).move(left - column * w - w / 2, m + row * h);
  }
  f.shpDrop.width = 4 * w + 15 * TwipsPerPixelX;
  f.shpDrop.height = 3 * h + 15 * TwipsPerPixelY;
  f.shpDrop.move(left - 3.5 * w - 8 * TwipsPerPixelX, m - 8 * TwipsPerPixelY);
  for (int k = 0; k < DropPictureCount; ++k) {
    f.picDrop(k).visible = true;
    f.picDrop(k).bringToFront();
  }
  f.shpDrop.visible = true;
}

void Editor::picDrop_Click(int k) {
  MainForm& f = form_;
  UnlockControls();
  for (int n = 0; n < DropPictureCount; ++n) f.picDrop(n).visible = false;

  FavRecord& fav = editedFav();
  const int index = state_.CurrentFav;
  const FavRecord before = fav;
  if (PaletteKind == 1) {
    // No rule and no notice: a new armour starts the loadout afresh, the same armour too.
    ResetForArmor(fav, static_cast<ArmorKind>(k + 1));
    noteChange(index, before);
    ShowFav();
    return;
  }
  const auto code = static_cast<WeaponCode>(k + 1);
  const std::size_t slot = static_cast<std::size_t>(PaletteSlot);
  // A refused weapon is not stored: the view keeps the old one. A pick into a slot the armour lacks
  // (open while a notice had unlocked it) is dropped.
  applyPick(CheckWeaponPick(fav, code), [slot, code](FavRecord& rec) {
    rec.Weapon[slot] = code;
    TrimWeaponSlots(rec);
  });
  noteChange(index, before);
}

}  // namespace ks::window
