#pragma once
// The editor window: owns the MainForm and gives its controls their behaviour. One method per
// handler, named by control and event; each is the whole command of one player action, and shows
// what the file subsystems it calls return. Toolkit-free: the desktop is reached only through
// Platform.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "misc/platform.h"
#include "model/app_state.h"
#include "model/history.h"
#include "model/outcome.h"
#include "window/main_form.h"
#include "window/shell_actions.h"

namespace ks {
struct PickResult;
}

namespace ks::window {

class Editor {
 public:
  Editor(AppState& state, Platform& platform);
  virtual ~Editor();
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  MainForm& form() { return form_; }
  const MainForm& form() const { return form_; }

  // Window state.
  bool FavSelected = false;          // a favourite has been chosen in lstFav; never cleared
  int PaletteKind = 0;               // 1 armour palette, 2 weapon palette, 0 before any opened
  int PaletteSlot = 0;               // weapon slot 0..4 of the weapon palette
  std::int16_t PalettePicWidth = 0;  // twips, the size of an empty-slot picture
  std::int16_t PalettePicHeight = 0;
  double TwipsPerPixelX = 15;  // the screen's, taken at start-up
  double TwipsPerPixelY = 15;
  std::int16_t BlinkState = 0;  // 0 or 1, the about icon's blink phase

  // Shows the text (already chosen for the language) with a beep and returns once the user has
  // pressed OK; on return the editing controls are unlocked, unless another panel still waits.
  void ShowNotice(const std::string& text);
  void LockControls();
  void UnlockControls();
  // Shows the current favourite; does nothing before the first favourite has been selected.
  // Virtual so that a test can count the shows of a command.
  virtual void ShowFav();
  // Rebuilds the favourite list and selects, and so shows, the entry selected before.
  void RefreshFavList();
  void ApplyLanguage();  // startup.cpp

  // Favourite view (editor.cpp).
  void lstFav_Click();
  void txtName_Change();
  void cmbGren_Click();
  void cmbPack_Click();

  // Commands (commands.cpp).
  void cmdImport_Click();
  void cmdExport_Click();
  void cmdSavePre_Click();
  void cmdLoadPre_Click();
  void cmdImpFile_Click();
  void cmdExpFile_Click();
  // Files dropped on the window: one exchange file is imported as IMPORT FILE would; anything
  // else, or a drop while the window is busy, is ignored.
  void Form_FilesDropped(const std::vector<std::string>& paths);

  // Notice and about panels (panels.cpp).
  void cmdNoticeOK_Click();
  void imgAbout_Click();
  void cmdAboutDone_Click();
  void timAbout_Timer();
  // Ends a pending about wait without its closing beep and hides the about panel; for the read-me
  // failure, whose notice replaces the about panel. Harmless when no about wait is pending.
  void endAboutWaitSilently();
  bool aboutWaitPending() const { return about_ != nullptr; }
  bool noticePending() const { return !notices_.empty(); }

  // Question panel (panels.cpp): the answers; the third goes back to the window.
  void cmdAskYes_Click();
  void cmdAskNo_Click();
  void cmdAskBack_Click();

  // Palettes (palettes.cpp).
  void picArmor_Click();
  void picWeapon_Click(int i);
  void picDrop_Click(int k);

  // Shell actions (shell_actions.cpp).
  void cmdLaunchLAN_Click();
  void cmdLaunchLINE_Click();
  void imgReadme_Click();
  void lblCompany_Click();
  void lblClan_Click();
  void lblPrivate_Click();
  void imgEnd_Click();
  void Form_BackgroundPress();
  void Form_CloseRequest();
  // The process is told to end (a signal, the session's end) with no time to ask: unexported work
  // is kept in the tool's folder for the next start, then the tool ends.
  void Form_Terminate();

  // Undo and redo of the player's changes to the favourites (Ctrl+Z; Ctrl+Y or Ctrl+Shift+Z). Each
  // shows the favourite it changes and opens no notice; neither works while a panel or a palette is
  // open.
  void Form_Undo();
  void Form_Redo();

  // Start-up and language (startup.cpp).
  void Form_Load();
  void cmbLang_Click();

 private:
  struct NoticeWait {
    std::string text;
    bool done = false;
  };
  struct AboutWait {
    bool done = false;
    bool silent = false;
  };
  enum class Answer { Pending, Yes, No, Back };
  struct AskWait {
    Answer answer = Answer::Pending;
  };
  void showNoticePanel(const std::string& text);
  // Handles window events until `done` holds, inside the handler that called it: any handler, the
  // calling one included, may run meanwhile and must find the window in a state it can act on.
  // Every panel waits so (the notice inside the handler that showed it).
  void waitNested(const std::function<bool()>& done) { platform_.waitUntil(done); }
  // Shows the question with its answers and waits for one: the first (the default), the second, or
  // back to the window (the third button, Escape).
  Answer ask(const std::string& text, const std::string& yes, const std::string& no);
  // Before the tool ends, starts the game or replaces the table by an import: with unexported work,
  // asks whether to export it first and does so. True when the action may go on; false when the
  // player stays (back to the window, the export failed or was refused, or a question is already
  // open).
  bool mayLoseWork();
  enum class Typing { No, Name };
  // The player's action as one command: what it changes in the favourites, its rules and waits
  // included, is one step of the history. Typing in the name box joins the step before while the
  // player goes on typing in the same favourite.
  std::function<void()> command(std::function<void()> action, Typing typing = Typing::No);
  void runCommand(const std::function<void()>& action, Typing typing);
  bool mayUndo() const;
  // After an undo or redo: the changed marks follow the table, and the favourite shows.
  void showTakenBack(int index);
  // At start-up: offers the work a forced end kept, then moves the file aside.
  void offerKeptWork();
  // Reads the game's favourites into the table and the list; the tool ends where the game is not
  // there. True when they were read.
  bool importFromGame();
  // EXPORT T2 and the export before the tool ends or starts the game. True when the game's file
  // now holds the table.
  bool exportToGame();
  // Shows what an IMPORT FILE or a dropped file came to, and the table when it changed.
  void showFileImport(const Outcome& outcome);
  // Starts the game's program when it exists, after mayLoseWork; says so when it cannot.
  void launch(LaunchMode mode);
  // Carries out a checked pick: `store` puts the pick into the current favourite when it is
  // accepted or comes with the energy pack, which is stored after the notice; a refusal or a
  // warning only shows its notice. The favourite is shown again unless the pick was refused or
  // only warned about.
  void applyPick(const PickResult& result, const std::function<void(FavRecord&)>& store);
  // Selects list entry `index` as the program, and with it makes that favourite current, unlocks the
  // window and shows it; an entry the list does not have changes nothing.
  void selectFav(int index);
  // The current favourite, about to be edited by the player.
  FavRecord& editedFav();
  // Marks favourite `index` changed when its name or loadout now differs from `before`.
  void noteChange(int index, const FavRecord& before);
  // The about panel is up and its wait still pending.
  bool aboutPanelShown() const;

  AppState& state_;
  Platform& platform_;
  MainForm form_;
  // Pending waits, innermost last. They live on the stack of the waiting handler.
  std::vector<NoticeWait*> notices_;
  AboutWait* about_ = nullptr;
  AskWait* ask_ = nullptr;
  FavHistory history_;
  int commandDepth_ = 0;
};

}  // namespace ks::window
