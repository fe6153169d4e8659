#pragma once
// The widgets that stand for the model's controls where Qt has no fitting one.

#include <QComboBox>
#include <QListWidget>
#include <QPixmap>
#include <QProxyStyle>
#include <QWidget>
#include <functional>

#include "window/controls.h"

namespace ks::views::qt {

// A view speaks the window model's names.
using namespace ks::window;

// Labels, pictures, images, frames and shapes: drawn by hand so that colours, transparency,
// borders and pictures follow the model exactly. A left press and release inside is a click.
class PaintedControl : public QWidget {
 public:
  PaintedControl(Kind kind, QWidget* parent);

  std::function<void()> onClick;

  struct Look {
    QString caption;
    QColor fore, back;
    bool fill = true;
    QColor border;
    int borderWidth = 0;
    Qt::Alignment align = Qt::AlignLeft;
    QPixmap picture;
    bool operator==(const Look& o) const {
      return caption == o.caption && fore == o.fore && back == o.back && fill == o.fill &&
             border == o.border && borderWidth == o.borderWidth && align == o.align &&
             picture.cacheKey() == o.picture.cacheKey();
    }
  };
  void setLook(const Look& look);
  const Look& look() const { return look_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  Look look_;
  bool pressed_ = false;
};

// A list box that reports only the user's own picks: Qt also moves the current row by itself
// (on focus, on clearing), and those moves must never reach the model.
class ListBoxWidget : public QListWidget {
 public:
  explicit ListBoxWidget(QWidget* parent);
  std::function<void(int)> onUserPick;

  // Every entry this many pixels high; 0 leaves the style's own height.
  void setRowHeight(int pixels);
  int rowHeight() const { return rowHeight_; }

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  template <class F>
  void asUser(F&& f);
  bool user_ = false;
  int rowHeight_ = 0;
};

// The window's style, with a focus frame that shows: the dotted frame round the control that holds
// the keyboard, in a colour that stands out from what lies under it, whether
// the keyboard came by Tab or by a click.
class FocusFrameStyle : public QProxyStyle {
 public:
  explicit FocusFrameStyle(QStyle* base) : QProxyStyle(base) {}
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
};

// A drop-down list drawn by hand: the style's own drawing shades the back colour into a gradient,
// while the window wants its list colours exactly. An entry wider than the closed list is drawn
// in a smaller font so that it stays whole; the popup is as wide as its widest entry.
class ComboBoxWidget : public QComboBox {
 public:
  explicit ComboBoxWidget(QWidget* parent);

  // Back and text colours of the closed list and of its popup, the closed list's text while locked,
  // and the popup's entry under the mouse.
  void setColours(const QColor& fore, const QColor& back, const QColor& locked, const QColor& selectedBack,
                  const QColor& selectedText);
  // Every entry of the popup this many pixels high; 0 leaves the style's own height.
  void setRowHeight(int pixels);
  // The font the closed list draws `text` in: its own, or smaller where the text would not fit.
  QFont fittedFont(const QString& text) const;
  // Room for the text in the closed list, in pixels.
  int textWidth() const;

  void showPopup() override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor fore_, back_, locked_;
  int rowHeight_ = 0;
};

}  // namespace ks::views::qt
