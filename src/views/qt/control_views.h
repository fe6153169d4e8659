#pragma once
// One mirror per control kind. Each holds its control's widget (or timer), remembers what it last
// applied so that a sync touches only what changed, and forwards the user's input on it to the
// model. The widgets belong to their parent widgets, as everywhere in Qt.

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QRect>
#include <QString>
#include <string>
#include <vector>

#include "window/controls.h"

class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace ks::views::qt {

// A view speaks the window model's names.
using namespace ks::window;

class View;
class ComboBoxWidget;
class ListBoxWidget;
class PaintedControl;

QColor ToQColor(Rgb c);
QFont ToQFont(const Font& f);

// The mirror of one control of the model.
class ControlView {
 public:
  ControlView(View& view, Control& control) : view_(view), control_(control) {}
  virtual ~ControlView() = default;
  ControlView(const ControlView&) = delete;
  ControlView& operator=(const ControlView&) = delete;

  Control& control() const { return control_; }
  // The control's own widget; nullptr for a timer.
  virtual QWidget* widget() const { return nullptr; }
  // Brings the mirror up to date with its control, with its signals blocked.
  virtual void sync() = 0;

 protected:
  View& view_;
  Control& control_;
};

// Shared by the controls with a widget (a window) of their own: place, visibility, enabled state, tooltip,
// cursor and font.
class WindowedView : public ControlView {
 public:
  WindowedView(View& view, Control& control, QWidget* widget) : ControlView(view, control), widget_(widget) {}
  QWidget* widget() const override { return widget_; }

 protected:
  // Applies the common state but visibility; true when the colours changed.
  bool syncCommon();
  // Shows or hides the widget. Last in a sync, so that a widget shows up already in its new state.
  void syncVisible();
  // The pointer where the control asks for none of its own.
  virtual QCursor defaultCursor() const;
  // Nothing applied yet.
  bool first() const { return first_; }
  // The place last applied, in the parent's logical pixels.
  const QRect& geometry() const { return geometryApplied_; }

 private:
  QWidget* widget_;
  bool first_ = true;
  QRect geometryApplied_;
  bool visibleApplied_ = false, enabledApplied_ = false;
  std::string tipApplied_;
  Cursor cursorApplied_ = Cursor::Default;
  Font fontApplied_;
  Rgb foreApplied_, backApplied_;
};

class ButtonView : public WindowedView {
 public:
  ButtonView(View& view, Control& control, QWidget* parent);
  void sync() override;

 private:
  QPushButton* button_;
};

// The list box and the drop-down lists. Entries and selection live in the model: the widget is
// refilled only when the entries changed, and only the user's own pick is forwarded.
class EntryListView : public WindowedView {
 public:
  EntryListView(View& view, ListControl& control, QWidget* widget)
      : WindowedView(view, control, widget), list_(control) {}

 protected:
  // True when the entries differ from those last applied, which they then are.
  bool takeEntries();
  // The user picked entry `index`.
  void pick(int index);

  ListControl& list_;

 private:
  std::vector<std::string> entriesApplied_;
};

class ListBoxView : public EntryListView {
 public:
  ListBoxView(View& view, ListControl& control, QWidget* parent);
  void sync() override;

 private:
  ListBoxWidget* box_;
};

class ComboBoxView : public EntryListView {
 public:
  ComboBoxView(View& view, ListControl& control, QWidget* parent);
  void sync() override;

 private:
  ComboBoxWidget* box_;
};

// The name box: typing is limited, a longer text from the program is shown whole.
class TextBoxView : public WindowedView {
 public:
  TextBoxView(View& view, TextControl& control, QWidget* parent);
  void sync() override;

 protected:
  QCursor defaultCursor() const override;

 private:
  void onEdited(const QString& edited);
  TextControl& text_;
  QLineEdit* box_;
  // The text the box shows as far as the model knows it, typing included.
  QString shown_;
};

// Labels, pictures, images, frames and shapes: drawn by hand, so that colours, transparency,
// borders and pictures follow the model exactly.
class PaintedView : public WindowedView {
 public:
  PaintedView(View& view, Control& control, QWidget* parent);
  void sync() override;

 protected:
  // The text drawn over it, UTF-8 or in the ANSI code page as the control says.
  virtual std::string caption() const { return {}; }
  // A press and release on it is a click of its control.
  virtual bool clicks() const { return true; }

 private:
  PaintedControl* painted_;
};

class LabelView : public PaintedView {
 public:
  using PaintedView::PaintedView;

 protected:
  std::string caption() const override { return control_.caption; }
};

// A picture box: its picture, over its back colour while it holds none.
class PictureView : public PaintedView {
 public:
  using PaintedView::PaintedView;
};

// An image: its picture only, never a back colour.
class ImageView : public PaintedView {
 public:
  using PaintedView::PaintedView;
};

// A frame: its colour under the controls that lie in it.
class FrameView : public PaintedView {
 public:
  using PaintedView::PaintedView;

 protected:
  bool clicks() const override { return false; }
};

// A shape is decoration: a press on it belongs to whatever lies below.
class ShapeView : public PaintedView {
 public:
  using PaintedView::PaintedView;

 protected:
  bool clicks() const override { return false; }
};

// The timer: a QTimer ticking the model.
class TimerView : public ControlView {
 public:
  TimerView(View& view, TimerControl& control);
  void sync() override;

 private:
  TimerControl& timer_;
  QTimer* ticker_;
};

}  // namespace ks::views::qt
