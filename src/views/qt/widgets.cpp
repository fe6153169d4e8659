#include "views/qt/widgets.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <algorithm>

#include "window/text_fit.h"

namespace ks::views::qt {

PaintedControl::PaintedControl(Kind kind, QWidget* parent) : QWidget(parent) {
  // A shape is decoration: a press on it belongs to whatever lies below (the window's background
  // starts a move there). Every other control keeps its presses for itself.
  if (kind == Kind::Shape) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  } else {
    setAttribute(Qt::WA_NoMousePropagation);
  }
}

void PaintedControl::setLook(const Look& look) {
  if (look == look_) return;
  look_ = look;
  update();
}

void PaintedControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  if (look_.fill) p.fillRect(r, look_.back);
  if (!look_.picture.isNull()) p.drawPixmap(r, look_.picture);
  if (!look_.caption.isEmpty()) {
    p.setPen(look_.fore);
    p.setFont(font());
    p.drawText(r, int(look_.align | Qt::AlignTop | Qt::TextWordWrap), look_.caption);
  }
  if (look_.borderWidth > 0) {
    QPen pen(look_.border, look_.borderWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The outline lies inside the control, as a drawn rectangle's border does.
    const qreal inset = look_.borderWidth / 2.0;
    p.drawRect(QRectF(r).adjusted(inset, inset, -inset, -inset));
  }
}

void PaintedControl::mousePressEvent(QMouseEvent* e) {
  e->accept();
  if (e->button() == Qt::LeftButton) pressed_ = true;
}

void PaintedControl::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (e->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  if (rect().contains(e->position().toPoint()) && onClick) onClick();
}

namespace {

// The style draws each entry; its height is the list's, and the selected entry shows by its colour
// alone, with no dotted frame, as in the Windows program (the frame marks only a keyboard position
// that is not the selection).
class RowDelegate : public QStyledItemDelegate {
 public:
  RowDelegate(QObject* parent, const int* rowHeight) : QStyledItemDelegate(parent), rowHeight_(rowHeight) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (*rowHeight_ > 0) size.setHeight(*rowHeight_);
    return size;
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem plain = option;
    if (plain.state & QStyle::State_Selected) plain.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, plain, index);
  }

 private:
  const int* rowHeight_;
};

}  // namespace

ListBoxWidget::ListBoxWidget(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new RowDelegate(this, &rowHeight_));
  setAttribute(Qt::WA_NoMousePropagation);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // A long name is cut at the list's edge, as the Win32 list box cuts it: a sideways scroll bar
  // would take the room of the last row.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTextElideMode(Qt::ElideNone);
  setWordWrap(false);
  connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
    if (user_ && row >= 0 && onUserPick) onUserPick(row);
  });
}

void ListBoxWidget::setRowHeight(int pixels) {
  if (pixels == rowHeight_) return;
  rowHeight_ = pixels;
  doItemsLayout();
}

template <class F>
void ListBoxWidget::asUser(F&& f) {
  user_ = true;
  f();
  user_ = false;
}

void ListBoxWidget::mousePressEvent(QMouseEvent* e) {
  asUser([&] { QListWidget::mousePressEvent(e); });
}
void ListBoxWidget::mouseMoveEvent(QMouseEvent* e) {
  asUser([&] { QListWidget::mouseMoveEvent(e); });
}
void ListBoxWidget::keyPressEvent(QKeyEvent* e) {
  asUser([&] { QListWidget::keyPressEvent(e); });
}

namespace {

constexpr int KTextIndent = 4;

int ArrowWidth(const QRect& r) { return std::max(12, r.height() - 4); }

}  // namespace

namespace {

// Black or white, whichever stands out from `under`.
QColor Contrasting(const QColor& under) {
  return under.lightness() > 140 ? QColor(Qt::black) : QColor(Qt::white);
}

void DrawFocusFrame(QPainter* painter, const QRect& r, const QColor& colour) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(QPen(colour, 1, Qt::DotLine));
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(r.adjusted(0, 0, -1, -1));
  painter->restore();
}

}  // namespace

void FocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
  if (element != PE_FrameFocusRect) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  QColor under = option->palette.color(QPalette::Base);
  if (const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option)) {
    if (focus->backgroundColor.isValid()) under = focus->backgroundColor;
  }
  DrawFocusFrame(painter, option->rect, Contrasting(under));
}

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
  QProxyStyle::drawControl(element, option, painter, widget);
  if (element == CE_PushButton && (option->state & State_HasFocus)) {
    DrawFocusFrame(painter, option->rect.adjusted(4, 4, -4, -4), option->palette.color(QPalette::ButtonText));
  }
}

ComboBoxWidget::ComboBoxWidget(QWidget* parent) : QComboBox(parent) {
  setAttribute(Qt::WA_NoMousePropagation);
  setEditable(false);
  // Plain list rows of the model's height rather than the style's taller menu items.
  setItemDelegate(new RowDelegate(this, &rowHeight_));
}

void ComboBoxWidget::setRowHeight(int pixels) { rowHeight_ = pixels; }

void ComboBoxWidget::setColours(const QColor& fore, const QColor& back, const QColor& locked,
                                const QColor& selectedBack, const QColor& selectedText) {
  fore_ = fore;
  back_ = back;
  locked_ = locked;
  QPalette pal = palette();
  for (auto role : {QPalette::Base, QPalette::Button, QPalette::Window}) pal.setColor(role, back);
  for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) pal.setColor(role, fore);
  // The entry under the mouse in the popup shows as the list box's selected entry does.
  pal.setColor(QPalette::Highlight, selectedBack);
  pal.setColor(QPalette::HighlightedText, selectedText);
  setPalette(pal);
  update();
}

int ComboBoxWidget::textWidth() const { return width() - ArrowWidth(rect()) - 2 * KTextIndent - 2; }

QFont ComboBoxWidget::fittedFont(const QString& text) const {
  QFont f = font();
  f.setPointSizeF(window::FittedPoints(f.pointSizeF(), textWidth(), [&f, &text](double points) {
    QFont at = f;
    at.setPointSizeF(points);
    return static_cast<double>(QFontMetrics(at).horizontalAdvance(text));
  }));
  return f;
}

void ComboBoxWidget::showPopup() {
  // The popup is a window of its own, made when first needed: give it the list's colours rather
  // than the style's white.
  const QPalette pal = palette();
  view()->setPalette(pal);
  if (QWidget* container = view()->parentWidget()) {
    container->setPalette(pal);
    container->setAutoFillBackground(true);
  }
  // As wide as the entries want, with room for a scroll bar should the popup need one.
  const int needed = view()->sizeHintForColumn(0) + 2 * view()->frameWidth() +
                     view()->verticalScrollBar()->sizeHint().width();
  view()->setMinimumWidth(std::max(width(), needed));
  QComboBox::showPopup();
}

void ComboBoxWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  const bool live = isEnabled();
  const QColor text = live ? fore_ : locked_;
  p.fillRect(r, back_);

  // A sunken edge, as the list box has.
  p.setPen(back_.darker(180));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(back_.lighter(150));
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());

  const int arrowWidth = ArrowWidth(r);
  const QRect arrow(r.right() - arrowWidth - 1, r.top() + 2, arrowWidth, r.height() - 4);
  QPainterPath triangle;
  const QPointF c = QRectF(arrow).center();
  const qreal half = std::min(arrow.width(), arrow.height()) / 4.0;
  triangle.moveTo(c.x() - half, c.y() - half / 2);
  triangle.lineTo(c.x() + half, c.y() - half / 2);
  triangle.lineTo(c.x(), c.y() + half / 2 + 1);
  triangle.closeSubpath();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(triangle, text);
  p.setRenderHint(QPainter::Antialiasing, false);

  const QRect textRect(r.left() + KTextIndent + 1, r.top(), textWidth(), r.height());
  const QString shown = currentText();
  if (!shown.isEmpty()) {
    p.setFont(fittedFont(shown));
    p.setPen(text);
    p.drawText(textRect, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), shown);
  }
  if (hasFocus()) {
    // The focus frame in the text colour, so that it shows on any back colour.
    QPen pen(text, 1, Qt::DotLine);
    p.setPen(pen);
    p.drawRect(textRect.adjusted(-2, 2, 1, -3));
  }
}

}  // namespace ks::views::qt
