#pragma once
// The Qt window: a passive mirror of the model's form. sync() copies the whole model onto the
// widgets; user input goes to the model only, which is where every rule lives.

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "window/controls.h"
#include "views/qt/pictures.h"

class QShortcut;
class QStyle;
class QTimer;

namespace ks::views::qt {

// A view speaks the window model\'s names.
using namespace ks::window;

class View : public QWidget {
 public:
  // twips per logical pixel across and down (15 at 96 dots per inch).
  View(Form& form, double twipsPerPixelX, double twipsPerPixelY);
  ~View() override;

  // Brings every widget up to date with the model, signals blocked, and restacks by z-order.
  void sync();

  // Moves the window with the mouse from the press that is under way.
  void startMove();

  // The widget that mirrors a control; nullptr for timers and unknown names.
  QWidget* widgetOf(const std::string& name) const;
  QWidget* widgetOf(const Control* control) const;

  // Logical pixels of a model rectangle given in twips.
  QRect toPixels(double left, double top, double width, double height) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  struct Item;
  void build();
  // One widget per kind of control, wired to forward the user's input to it.
  QWidget* makeButton(Control* c, QWidget* parent);
  QWidget* makeListBox(ListControl* list, QWidget* parent);
  QWidget* makeComboBox(ListControl* list, QWidget* parent);
  QWidget* makeTextBox(TextControl* text, Item& item, QWidget* parent);
  QWidget* makePainted(Control* c, QWidget* parent);
  QTimer* makeTimer(TimerControl* timer);
  void syncItem(Item& item);
  void syncTimer(Item& item);
  // Place, enabled state, tooltip, cursor and font of any widget; true when the colours changed.
  bool syncCommon(Item& item);
  void syncButton(Item& item, bool coloursChanged);
  void syncListBox(Item& item, bool coloursChanged);
  void syncComboBox(Item& item, bool coloursChanged);
  void syncTextBox(Item& item, bool coloursChanged);
  void syncLabel(Item& item);
  void syncPicture(Item& item);
  void syncImage(Item& item);
  void syncFrame(Item& item);
  void syncShape(Item& item);
  // What labels, pictures, images, frames and shapes share: one painted widget's look.
  void syncPainted(Item& item, const QString& caption, bool fill);
  void restack();
  // Takes the keyboard from a control that is about to be locked or hidden, before Qt hands it on.
  void keepKeyboardOffLockedControls();
  // Gives the keyboard back to the control it was taken from, once that is live again.
  void returnKeyboard();
  // The live control that Return presses, the frontmost if several are; nullptr if none.
  Control* liveDefaultButton() const;
  // Runs a user action on the model once Qt has finished the event that produced it, then syncs.
  void forward(std::function<void()> action);

  Form& form_;
  double tppX_, tppY_;
  Pictures pictures_;
  std::vector<std::unique_ptr<Item>> items_;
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
  int pendingEdits_ = 0;
  QPointer<QWidget> keyboardReturnsTo_;
  QStyle* focusStyle_ = nullptr;
  std::vector<QShortcut*> returnKeys_;
};

}  // namespace ks::views::qt
