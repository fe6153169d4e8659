#include "window/editor.h"

#include <array>
#include <cstddef>
#include <optional>

#include "app/language.h"
#include "model/fav_list.h"
#include "model/favs.h"
#include "model/messages.h"
#include "model/names.h"
#include "model/rules.h"
#include "prefs/pref_lines.h"
#include "window/tooltips.h"

namespace ks::window {
namespace {

constexpr std::array<Pic, 7> PackPics{Pic::Ammopack,  Pic::Energy,           Pic::Repairpack, Pic::Shieldpack,
                                      Pic::Cloakpack, Pic::Sensorjammerpack, Pic::Satchelpack};

}  // namespace

Editor::Editor(AppState& state, Platform& platform) : state_(state), platform_(platform) {
  MainForm& f = form_;
  f.lstFav.onSelect = command([this] { lstFav_Click(); });
  f.txtName.onChange = command([this] { txtName_Change(); }, Typing::Name);
  f.cmbGren.onSelect = command([this] { cmbGren_Click(); });
  f.cmbPack.onSelect = command([this] { cmbPack_Click(); });
  f.cmbLang.onSelect = command([this] { cmbLang_Click(); });

  f.cmdImport.onClick = command([this] { cmdImport_Click(); });
  f.cmdExport.onClick = command([this] { cmdExport_Click(); });
  f.cmdSavePre.onClick = command([this] { cmdSavePre_Click(); });
  f.cmdLoadPre.onClick = command([this] { cmdLoadPre_Click(); });
  f.cmdImpFile.onClick = command([this] { cmdImpFile_Click(); });
  f.cmdExpFile.onClick = command([this] { cmdExpFile_Click(); });

  f.cmdNoticeOK.onClick = [this] { cmdNoticeOK_Click(); };
  f.cmdAskYes.onClick = [this] { cmdAskYes_Click(); };
  f.cmdAskNo.onClick = [this] { cmdAskNo_Click(); };
  f.cmdAskBack.onClick = [this] { cmdAskBack_Click(); };
  f.imgAbout.onClick = command([this] { imgAbout_Click(); });
  f.cmdAboutDone.onClick = [this] { cmdAboutDone_Click(); };
  f.timAbout.onTimer = [this] { timAbout_Timer(); };

  f.picArmor.onClick = command([this] { picArmor_Click(); });
  for (int i = 0; i < WeaponPictureCount; ++i)
    f.picWeapon(i).onClick = command([this, i] { picWeapon_Click(i); });
  for (int k = 0; k < DropPictureCount; ++k) f.picDrop(k).onClick = command([this, k] { picDrop_Click(k); });

  f.cmdLaunchLAN.onClick = command([this] { cmdLaunchLAN_Click(); });
  f.cmdLaunchLINE.onClick = command([this] { cmdLaunchLINE_Click(); });
  f.imgReadme.onClick = [this] { imgReadme_Click(); };
  f.lblCompany.onClick = [this] { lblCompany_Click(); };
  f.lblClan.onClick = [this] { lblClan_Click(); };
  f.lblPrivate.onClick = [this] { lblPrivate_Click(); };
  f.imgEnd.onClick = command([this] { imgEnd_Click(); });
  f.onBackgroundPress = [this] { Form_BackgroundPress(); };
  f.onCloseRequest = command([this] { Form_CloseRequest(); });
  f.onTerminate = [this] { Form_Terminate(); };
  f.onFilesDropped = [this](const std::vector<std::string>& paths) {
    command([this, &paths] { Form_FilesDropped(paths); })();
  };
  f.onUndo = [this] { Form_Undo(); };
  f.onRedo = [this] { Form_Redo(); };
}

Editor::~Editor() = default;

// ---- One player action, one step ----

std::function<void()> Editor::command(std::function<void()> action, Typing typing) {
  return [this, action = std::move(action), typing] { runCommand(action, typing); };
}

void Editor::runCommand(const std::function<void()>& action, Typing typing) {
  // A handler that runs inside another's wait (a panel's button, a click during a notice) belongs
  // to the action that waits: that one records what the whole action changed.
  if (commandDepth_ > 0) {
    action();
    return;
  }
  struct Depth {
    int& depth;
    ~Depth() { --depth; }
  } depth{++commandDepth_};
  const FavTable before = state_.Favs;
  const int typedFav = state_.CurrentFav;
  action();
  history_.record(before, state_.Favs, typing == Typing::Name ? std::optional<int>(typedFav) : std::nullopt);
}

bool Editor::mayUndo() const {
  // Only where the player could edit a favourite by hand: no panel, no palette, nothing locked.
  return FavSelected && commandDepth_ == 0 && form_.lstFav.isLive() && !form_.shpDrop.visible &&
         !noticePending() && !aboutWaitPending() && !ask_;
}

void Editor::Form_Undo() {
  if (!mayUndo()) return;
  if (const std::optional<int> shown = history_.undo(state_.Favs)) showTakenBack(*shown);
}

void Editor::Form_Redo() {
  if (!mayUndo()) return;
  if (const std::optional<int> shown = history_.redo(state_.Favs)) showTakenBack(*shown);
}

void Editor::showTakenBack(int index) {
  state_.markChangedAsDiffering();
  form_.lstFav.select(index);
  RefreshFavList();
}

// ---- Favourite view ----

// Shows the current favourite as it stands. Showing only draws: it never changes the table, marks
// nothing changed and opens no notice; the rules apply when the player edits the favourite.
void Editor::ShowFav() {
  if (!FavSelected) return;
  MainForm& f = form_;
  const FavRecord& fav = state_.current();
  // The name box shows the name as the game shows it; typing in it edits the stored form.
  f.txtName.setText(ShownName(fav.Name));
  f.shpDrop.visible = false;
  f.lblUnknown.visible = state_.showsUnknownMark(state_.CurrentFav);
  f.lblUnknown.caption = UnknownItemsNote(fav, state_.Lang);
  const std::optional<Msg> serverRule = ServerRuleNote(fav);
  f.lblServerRule.visible = serverRule.has_value();
  if (serverRule) f.lblServerRule.caption = std::string(Text(*serverRule, state_.Lang));

  if (auto label = lang::ArmourLabel(fav.Armor))
    f.lblArmour.caption = std::string(lang::Pick(*label, state_.Lang));
  switch (fav.Armor) {
    case ArmorNone: f.picArmor.picture = Pic::Empty; break;
    case ArmorScout:
      f.picArmor.picture = Pic::Light;
      f.picWeapon(3).enabled = false;
      f.picWeapon(4).enabled = false;
      break;
    case ArmorAssault:
      f.picArmor.picture = Pic::Medium;
      f.picWeapon(3).enabled = true;
      f.picWeapon(4).enabled = false;
      break;
    case ArmorJuggernaut:
      f.picArmor.picture = Pic::Heavy;
      for (int i = 0; i < WeaponPictureCount; ++i) f.picWeapon(i).enabled = true;
      break;
    case NoSlot: f.picArmor.picture = Pic::No; break;
    default: break;
  }

  // A slot the armour lacks shows as none, whatever code the favourite keeps there.
  const int slots = WeaponSlotCount(fav.Armor);
  for (int n = 0; n < MaxWeaponSlots; ++n) {
    const WeaponCode code = fav.Weapon[static_cast<std::size_t>(n)];
    Control& pic = f.picWeapon(n);
    if (n >= slots || code == NoSlot) {
      pic.picture = Pic::No;
    } else if (code == 0) {
      pic.picture = Pic::Empty;
    } else if (code >= Blaster && code <= LaserRifle) {
      pic.picture = WeaponPics[static_cast<std::size_t>(code - Blaster)];
    } else {
      pic.picture = Pic::No;  // a code no weapon has (a damaged file)
    }
  }

  // A code outside the list (a damaged preset or exchange file) leaves the list without a
  // selection; the favourite keeps its code.
  f.cmbGren.select(fav.Gren);
  f.cmbPack.select(fav.Pack);

  const PackCode pack = fav.Pack;
  if (pack == 0) {
    f.picPack.picture = Pic::None;
  } else if (pack >= AmmunitionPack && pack <= SatchelCharge) {
    f.picPack.picture = PackPics[static_cast<std::size_t>(pack - AmmunitionPack)];
  } else if (pack >= InventoryStation && pack <= ElfBarrel) {
    f.picPack.picture = Pic::Deploypack;
  } else {
    // A code the pack list does not hold (a damaged file): no picture rather than the previous
    // favourite's pack, which would claim a pack this favourite does not carry.
    f.picPack.picture = Pic::None;
  }
  f.picPack.visible = f.picPack.picture != Pic::None;
  NamePictures(f, &state_.current(), PaletteKind, state_.Lang);
}

void Editor::RefreshFavList() {
  MainForm& f = form_;
  const int noted = f.lstFav.value();
  if (!FavSelected) return;
  f.lstFav.clear();
  for (int i = 0; i < FavCount; ++i) f.lstFav.add(FavListEntry(state_, i));
  f.cmbGren.enabled = true;
  f.cmbPack.enabled = true;
  f.txtName.enabled = true;
  selectFav(noted);
}

void Editor::selectFav(int index) {
  form_.lstFav.select(index);
  // An entry the list does not have (an import that failed left it empty) makes nothing current.
  if (form_.lstFav.value() != index || index < 0 || index >= FavCount) return;
  state_.CurrentFav = static_cast<std::int16_t>(index);
  FavSelected = true;
  form_.imgAbout.enabled = true;
  UnlockControls();
  ShowFav();
}

void Editor::LockControls() {
  for (Control* c : form_.editingControls()) c->enabled = false;
  form_.shpDrop.visible = false;
  form_.timAbout.enabled = false;
}

void Editor::UnlockControls() {
  // All five weapon pictures too, whatever the armour: the next ShowFav disables the slots the
  // armour lacks.
  for (Control* c : form_.editingControls()) c->enabled = true;
  form_.timAbout.enabled = true;
}

void Editor::lstFav_Click() { selectFav(form_.lstFav.value()); }

FavRecord& Editor::editedFav() {
  // What the armour lacks is dropped when the player edits, as the rules expect; showing keeps it.
  TrimWeaponSlots(state_.current());
  return state_.current();
}

// The three editing handlers store nothing while no favourite is chosen: after an import that
// failed, a notice unlocks these controls, and an edit would land in favourite 0 unseen.
void Editor::txtName_Change() {
  if (!FavSelected) return;
  const FavRecord before = state_.current();
  editedFav().Name = EditedName(before.Name, form_.txtName.text());
  noteChange(state_.CurrentFav, before);
  RefreshFavList();
}

void Editor::cmbGren_Click() {
  if (!FavSelected) return;
  const FavRecord before = state_.current();
  editedFav().Gren = static_cast<GrenCode>(form_.cmbGren.value());
  noteChange(state_.CurrentFav, before);
  ShowFav();
}

void Editor::cmbPack_Click() {
  if (!FavSelected) return;
  const int index = state_.CurrentFav;
  const FavRecord before = state_.current();
  const auto picked = static_cast<PackCode>(form_.cmbPack.value());
  // Stored before the check: a pack that is only warned about stays picked.
  editedFav().Pack = picked;
  applyPick(CheckPackPick(state_.current(), picked), [picked](FavRecord& fav) { fav.Pack = picked; });
  noteChange(index, before);
}

void Editor::noteChange(int index, const FavRecord& before) {
  // An edit that leaves the favourite as it was (the same grenade picked again) changes nothing.
  if (SameContent(before, state_.Favs[static_cast<std::size_t>(index)])) return;
  state_.markChanged(index);
  // Its entry shows at once that it is not yet in the game, and loses the "(?)" once the favourite
  // is written as the window shows it.
  if (index < static_cast<int>(form_.lstFav.items.size())) {
    form_.lstFav.items[static_cast<std::size_t>(index)] = FavListEntry(state_, index);
  }
}

void Editor::applyPick(const PickResult& result, const std::function<void(FavRecord&)>& store) {
  switch (result.outcome) {
    case PickOutcome::Accept:
      store(state_.current());
      ShowFav();
      break;
    case PickOutcome::ForceEnergyPack:
      if (result.message) ShowNotice(std::string(Text(*result.message, state_.Lang)));
      // The favourite is read afresh after the notice's wait; a picked pack gives way to the
      // energy pack.
      store(state_.current());
      state_.current().Pack = EnergyPack;
      ShowFav();
      break;
    case PickOutcome::Refuse:
    case PickOutcome::WarnOnly:
      // Nothing more is stored, and the view is not redrawn.
      if (result.message) ShowNotice(std::string(Text(*result.message, state_.Lang)));
      break;
  }
}

}  // namespace ks::window
