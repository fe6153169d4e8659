#pragma once
// The Qt window: a passive mirror of the model's form, one control view per control of it. sync()
// copies the whole model onto the widgets, touching only what changed; user input goes to the model
// only, which is where every rule lives.

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "misc/platform.h"
#include "views/qt/control_views.h"
#include "views/qt/pictures.h"
#include "window/controls.h"

class QShortcut;
class QStyle;

namespace ks::views::qt {

// A view speaks the window model's names.
using namespace ks::window;

class View : public QWidget {
 public:
  // Takes its twips per pixel and its code page from the platform.
  View(Form& form, const Platform& platform);
  ~View() override;

  // Brings every widget up to date with the model, signals blocked, and restacks by z-order.
  void sync();
  // Runs a user action on the model once Qt has finished the event that produced it, then syncs.
  void forward(std::function<void()> action);
  // Moves the window with the mouse from the press that is under way.
  void startMove();

  // The widget that mirrors a control; nullptr for timers and unknown names.
  QWidget* widgetOf(const std::string& name) const;
  QWidget* widgetOf(const Control* control) const;

  // Logical pixels of a model rectangle given in twips.
  QRect toPixels(double left, double top, double width, double height) const;
  double twipsPerPixelX() const { return tppX_; }
  double twipsPerPixelY() const { return tppY_; }

  // A control's text as shown: a favourite name is bytes in the ANSI code page, the rest UTF-8.
  QString shownText(const std::string& text, bool isAnsi) const;
  // What the user typed, as the control keeps it.
  std::string storedText(const QString& typed, bool isAnsi) const;

  Pictures& pictures() { return pictures_; }
  // The style that shows where the keyboard is; nullptr where the style could not be made.
  QStyle* focusStyle() const { return focusStyle_; }
  // A text edit was forwarded and has not reached the model yet.
  int pendingEdits = 0;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  // Undo, redo and Escape wherever the keyboard is in the window, the name box included: the keys
  // belong to the favourites and to the open question, not to the widget.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  void restack();
  // Takes the keyboard from a control that is about to be locked or hidden, before Qt hands it on.
  void keepKeyboardOffLockedControls();
  // Gives the keyboard back to the control it was taken from, once that is live again.
  void returnKeyboard();
  // The control whose widget has the keyboard; nullptr for none.
  Control* controlWithKeyboard() const;
  // The Return keys are live while Return presses a button (the keyboard moves without a sync).
  void updateReturnKeys();

  Form& form_;
  const Platform& platform_;
  double tppX_, tppY_;
  Pictures pictures_;
  QStyle* focusStyle_ = nullptr;
  std::vector<std::unique_ptr<ControlView>> views_;
  std::vector<std::pair<QWidget*, std::vector<QWidget*>>> stackApplied_;
  bool centred_ = false;
  bool manualMove_ = false;
  QPoint moveOffset_;
  bool windowApplied_ = false;
  std::string captionApplied_;
  Pic iconApplied_ = Pic::None;
  Cursor cursorApplied_ = Cursor::Default;
  Pic backgroundApplied_ = Pic::None;
  Rgb backApplied_;
  QPointer<QWidget> keyboardReturnsTo_;
  std::vector<QShortcut*> returnKeys_;
  QMetaObject::Connection focusWatch_;
};

}  // namespace ks::views::qt
