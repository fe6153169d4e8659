// The notice and about panels, their waits and the about icon's blink.
//
// Both panels wait in a nested event loop. A panel can open while another panel's wait is still
// pending (the about icon during a notice, the read-me notice during the about panel), so every
// wait has its own completion: the notice's OK ends only the notice shown, "WHO CARES ?" only the
// about wait, and each waiting operation continues once its own panel has been closed.

#include "window/editor.h"

#include <algorithm>

#include "model/messages.h"
#include "window/text_fit.h"

namespace ks::window {
namespace {

// Removes a pending wait from its list however the wait is left, an exception from a handler inside it
// included. (Where the tool ends inside a wait, quit() ends the process without unwinding: nothing is
// left to remove.)
template <class T>
struct PopOnExit {
  std::vector<T*>& list;
  ~PopOnExit() { list.pop_back(); }
};

// Empties the slot of a pending wait however the wait is left.
template <class T>
struct ClearOnExit {
  T*& slot;
  ~ClearOnExit() { slot = nullptr; }
};

// The message label's design height holds two lines; a longer message gets up to four, the panel
// growing with it, and a path that would need more is shortened in the middle.
constexpr int NoticeMaxLines = 4;
// Kept free at the label's sides and below the last line, so that a text measured to fit is not
// clipped when twips are rounded to pixels.
constexpr double NoticeSideMargin = 60;
constexpr double NoticeBottomMargin = 45;

// The question's label takes two to four lines, the panel growing with it; a long path in it is
// shortened in the middle.
void PutQuestionText(MainForm& f, const std::string& text) {
  const Font font = f.lblAsk.font;
  const MeasureText measure = [&f, &font](const std::string& s) { return f.measure(s, font); };
  const FittedText fitted =
      FitText(text, f.lblAsk.width - 2 * NoticeSideMargin, MainForm::AskTextLines, measure);
  const double lineHeight = measure("Ag").height;
  const double needed = std::max(fitted.lines, 2) * lineHeight + NoticeBottomMargin;
  f.sizeQuestionPanel(std::min(needed, MainForm::AskTextHeight));
  f.lblAsk.caption = fitted.text;
}

void PutNoticeText(MainForm& f, const std::string& text) {
  const Font font = f.lblNotice.font;
  const MeasureText measure = [&f, &font](const std::string& s) { return f.measure(s, font); };
  const FittedText fitted = FitText(text, f.lblNotice.width - 2 * NoticeSideMargin, NoticeMaxLines, measure);
  const double lineHeight = measure("Ag").height;
  const double needed = fitted.lines * lineHeight + NoticeBottomMargin;
  // Never taller than the window leaves room for.
  const double extra = std::clamp(needed - MainForm::NoticeTextHeight, 0.0, f.height / 2);
  f.sizeNoticePanel(extra);
  f.lblNotice.caption = fitted.text;
}

}  // namespace

void Editor::showNoticePanel(const std::string& text) {
  MainForm& f = form_;
  LockControls();
  // A notice during start-up can come before the window has been shown.
  f.shown = true;
  PutNoticeText(f, text);
  f.frmNotice.visible = true;
  f.frmNotice2.visible = true;
  f.frmNotice2.bringToFront();
  f.frmNotice.bringToFront();
}

void Editor::ShowNotice(const std::string& text) {
  NoticeWait wait{text};
  notices_.push_back(&wait);
  {
    PopOnExit<NoticeWait> pop{notices_};
    showNoticePanel(text);
    platform_.beep();
    waitNested([&wait] { return wait.done; });
  }
  // A notice that was shown before this one and has not been answered yet comes back; an about
  // panel still open keeps the controls locked.
  if (!notices_.empty() && !notices_.back()->done) {
    showNoticePanel(notices_.back()->text);
  } else if (aboutPanelShown()) {
    LockControls();
  }
}

void Editor::cmdNoticeOK_Click() {
  // The panel shows the latest notice not yet answered.
  auto open = std::find_if(notices_.rbegin(), notices_.rend(), [](const NoticeWait* w) { return !w->done; });
  if (open != notices_.rend()) (*open)->done = true;
  form_.frmNotice.visible = false;
  form_.frmNotice2.visible = false;
  UnlockControls();
  // The about panel opened over this notice is still up and its wait still pending: it keeps the
  // window locked until "WHO CARES ?".
  if (aboutPanelShown()) LockControls();
}

void Editor::imgAbout_Click() {
  MainForm& f = form_;
  // The question waits for its answer; the about panel would open underneath it.
  if (ask_) return;
  platform_.beep();
  LockControls();
  f.frmAbout.visible = true;
  // There is one about panel: while its wait is pending, a further click only beeps, and the one
  // press of "WHO CARES ?" closes it. A wait already told to end (the read-me notice replaced the
  // panel) goes on waiting, since the panel is open again.
  if (about_) {
    about_->done = false;
    about_->silent = false;
    return;
  }

  AboutWait wait;
  about_ = &wait;
  ClearOnExit<AboutWait> clear{about_};
  waitNested([&wait] { return wait.done; });

  if (!wait.silent) platform_.beep();
  UnlockControls();
  f.frmAbout.visible = false;
  // Opened over a notice that is still waiting for its OK: the notice keeps the controls locked.
  if (std::any_of(notices_.begin(), notices_.end(), [](const NoticeWait* w) { return !w->done; })) {
    LockControls();
  }
}

Editor::Answer Editor::ask(const std::string& text, const std::string& yes, const std::string& no) {
  MainForm& f = form_;
  AskWait wait;
  ask_ = &wait;
  ClearOnExit<AskWait> clear{ask_};

  LockControls();
  f.shown = true;
  PutQuestionText(f, text);
  f.cmdAskYes.caption = yes;
  f.cmdAskNo.caption = no;
  f.cmdAskBack.caption = std::string(Text(Msg::AskBack, state_.Lang));
  f.frmAsk.visible = true;
  f.frmAsk2.visible = true;
  f.frmAsk2.bringToFront();
  f.frmAsk.bringToFront();
  platform_.beep();
  waitNested([&wait] { return wait.answer != Answer::Pending; });
  f.frmAsk.visible = false;
  f.frmAsk2.visible = false;

  // Back to what the question was asked over: a notice still waiting for its OK, the about panel,
  // or editing.
  if (!notices_.empty() && !notices_.back()->done) {
    showNoticePanel(notices_.back()->text);
  } else {
    UnlockControls();
    if (aboutPanelShown()) LockControls();
  }
  return wait.answer;
}

void Editor::cmdAskYes_Click() {
  if (ask_) ask_->answer = Answer::Yes;
}

void Editor::cmdAskNo_Click() {
  if (ask_) ask_->answer = Answer::No;
}

void Editor::cmdAskBack_Click() {
  if (ask_) ask_->answer = Answer::Back;
}

bool Editor::aboutPanelShown() const { return about_ && !about_->done && form_.frmAbout.visible; }

void Editor::cmdAboutDone_Click() {
  if (about_) {
    about_->done = true;
  } else {
    form_.frmAbout.visible = false;
  }
}

void Editor::endAboutWaitSilently() {
  form_.frmAbout.visible = false;
  if (about_) {
    about_->done = true;
    about_->silent = true;
  }
}

void Editor::timAbout_Timer() {
  if (BlinkState == 0) {
    BlinkState = 1;
    form_.imgAbout.picture = Pic::AboutOn;
  } else if (BlinkState == 1) {
    BlinkState = 0;
    form_.imgAbout.picture = Pic::AboutOff;
  }
}

}  // namespace ks::window
