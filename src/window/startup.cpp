// The window's start-up, the language list and the language of the window's texts.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/language.h"
#include "app/settings.h"
#include "misc/file_exists.h"
#include "model/messages.h"
#include "prefs/import_export.h"
#include "store/exchange.h"
#include "store/kept_work.h"
#include "window/editor.h"
#include "window/tooltips.h"

namespace ks::window {
namespace {

// The size of the empty-slot picture, which sets the cell size of the weapon palette.
constexpr std::int16_t NoPictureWidth = 1830;
constexpr std::int16_t NoPictureHeight = 1200;

double WholeTwips(double twipsPerPixel) {
  return static_cast<double>(static_cast<std::int16_t>(std::lround(twipsPerPixel)));
}

}  // namespace

void Editor::Form_Load() {
  MainForm& f = form_;
  LockControls();
  platform_.pumpEventsOnce();
  LoadSettings(state_, platform_, [this](const std::string& text) { ShowNotice(text); });

  f.cmbLang.clear();
  f.cmbLang.add("ENGLISH");
  f.cmbLang.add("DEUTSCH");
  // The language settled is applied again and the settings file rewritten, as a pick would.
  if (f.cmbLang.select(state_.Lang)) cmbLang_Click();

  f.shown = true;

  LockControls();
  importFromGame();

  f.picArmor.picture = Pic::No;
  for (int i = 0; i < WeaponPictureCount; ++i) f.picWeapon(i).picture = Pic::No;
  f.picPack.visible = false;

  PalettePicWidth = NoPictureWidth;
  PalettePicHeight = NoPictureHeight;
  TwipsPerPixelX = WholeTwips(platform_.twipsPerPixelX());
  TwipsPerPixelY = WholeTwips(platform_.twipsPerPixelY());

  // Favourite 0 becomes current and the window unlocks. An empty list (the game's file could not
  // be read) has no entry 0: nothing is selected.
  selectFav(0);

  if (!FavSelected) {
    // The import failed and its notice is closed. The player may repair the game's file and import
    // again; until a favourite is chosen nothing may edit one.
    f.cmbPack.enabled = false;
    f.cmbGren.enabled = false;
    f.txtName.enabled = false;
  }
  offerKeptWork();
}

void Editor::offerKeptWork() {
  const std::string path = UnexportedPath(platform_);
  // Compared against a table that failed to import, every favourite would look changed: the file
  // waits for a start that imports.
  if (!state_.ImportSucceeded || !FileExists(path)) return;
  const LangIndex lang = state_.Lang;
  const KeptWork kept = ReadKeptWork(path, lang);
  std::string offer = std::string(Text(Msg::OfferUnexported, lang)) + "\r\n" + path;
  if (const std::vector<int> both = ChangedInTheGameToo(kept, state_.Favs); !both.empty()) {
    offer += "\r\n";
    offer += Text(Msg::OfferReplacesGame, lang);
    for (std::size_t n = 0; n < both.size(); ++n) offer += (n ? ", " : " ") + std::to_string(both[n] + 1);
  }
  const Answer answer =
      ask(offer, std::string(Text(Msg::OfferLoad, lang)), std::string(Text(Msg::OfferSkip, lang)));
  // Back to the window: the file waits for the next start.
  if (answer == Answer::Back) return;
  if (answer == Answer::Yes) {
    // Taken back as one step: one undo returns to the favourites as the game's file has them.
    runCommand(
        [this, &kept, &path] {
          const Outcome outcome = TakeBackKeptWork(kept, path, state_);
          ShowNotice(outcome.notice);
          if (outcome.ok) RefreshFavList();
        },
        Typing::No);
  }
  // Offered once; it stays readable under its second name.
  (void)SetAsideUnexported(platform_);
}

void Editor::cmbLang_Click() {
  state_.Lang = static_cast<LangIndex>(form_.cmbLang.value());
  ApplyLanguage();
  FileError why;
  if (!SaveSettings(state_, platform_, &why)) {
    ShowNotice(FailureNotice(Msg::SettingsNotWritten, state_.Lang, why));
    return;
  }
  ShowFav();
}

void Editor::ApplyLanguage() {
  const LangIndex lang = state_.Lang;
  if (lang != LangEnglish && lang != LangGerman) return;
  MainForm& f = form_;
  for (const lang::WindowText& t : lang::WindowTexts()) {
    const std::string text(lang == LangEnglish ? t.english : t.german);
    auto put = [&](Control& c) { (t.prop == lang::Prop::Caption ? c.caption : c.tooltip) = text; };
    if (t.control == "picWeapon") {
      for (int i = 0; i < WeaponPictureCount; ++i) put(f.picWeapon(i));
    } else if (t.control == "picDrop") {
      for (int k = 0; k < DropPictureCount; ++k) put(f.picDrop(k));
    } else if (Control* c = f.find(std::string(t.control))) {
      put(*c);
    }
  }
  f.cmbGren.clear();
  for (const MessagePair& item : lang::GrenItems()) f.cmbGren.add(std::string(lang::Pick(item, lang)));
  f.cmbPack.clear();
  for (const MessagePair& item : lang::PackItems()) f.cmbPack.add(std::string(lang::Pick(item, lang)));
  NamePictures(f, FavSelected ? &state_.current() : nullptr, PaletteKind, lang);
}

}  // namespace ks::window
