#include "views/qt/view.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>

#include "misc/cp1252.h"
#include "views/qt/widgets.h"

namespace ks::views::qt {
namespace {

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

// Text of a control that is not live, on the control's own face.
const QColor KGreyText = ToQColor(LockedText);

QString Decode(const std::string& s, bool ansi) {
  return ansi ? QString::fromStdString(Cp1252ToUtf8(s)) : QString::fromStdString(s);
}

QFont ToQFont(const Font& f) {
  QFont font(QString::fromStdString(f.family));
  font.setPointSizeF(f.points);
  font.setBold(f.bold);
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  // Where the family is missing, keep the look of a plain sans serif rather than any font at all.
  font.setStyleHint(QFont::SansSerif);
  return font;
}

// The text after the user's edit, cut so that typing never makes it longer than `limit`
// characters. Deleting always works, and a longer text put in by the program stays as it is.
QString LimitTyping(const QString& before, const QString& after, int limit, int* cursor) {
  if (limit <= 0 || after.size() <= limit || after.size() <= before.size()) return after;
  qsizetype prefix = 0;
  const qsizetype common = std::min(before.size(), after.size());
  while (prefix < common && before[prefix] == after[prefix]) ++prefix;
  qsizetype suffix = 0;
  while (suffix < common - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  const QString inserted = after.mid(prefix, after.size() - prefix - suffix);
  const qsizetype kept = before.size() - (before.size() - prefix - suffix);
  const qsizetype room = std::max<qsizetype>(0, limit - kept);
  const QString result = before.left(prefix) + inserted.left(room) + before.right(suffix);
  *cursor = static_cast<int>(prefix + std::min(room, inserted.size()));
  return result;
}

}  // namespace

// The state a widget was last given, so that sync() touches only what changed.
struct View::Item {
  Control* control = nullptr;
  QWidget* widget = nullptr;
  QTimer* timer = nullptr;
  bool first = true;
  QRect geometry;
  bool visible = false, enabled = false;
  std::string tooltip;
  Cursor cursor = Cursor::Default;
  Font font;
  Rgb fore, back;
  std::vector<std::string> entries;
  int index = -2;
  QString shownText;
};

View::View(Form& form, double twipsPerPixelX, double twipsPerPixelY)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      form_(form),
      tppX_(twipsPerPixelX > 0 ? twipsPerPixelX : 15),
      tppY_(twipsPerPixelY > 0 ? twipsPerPixelY : 15) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAcceptDrops(true);
  // The editor sizes the notice panel to its message with the metrics the text is drawn with.
  form_.measureText = [this](const std::string& utf8, const Font& font) {
    const QFontMetricsF metrics(ToQFont(font));
    return TextSize{metrics.horizontalAdvance(QString::fromStdString(utf8)) * tppX_,
                    metrics.lineSpacing() * tppY_};
  };
  build();
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setEnabled(false);
    connect(shortcut, &QShortcut::activated, this, [this] {
      if (Control* button = liveDefaultButton()) forward([button] { button->click(); });
    });
    returnKeys_.push_back(shortcut);
  }
  sync();
}

View::~View() { form_.measureText = nullptr; }

QRect View::toPixels(double left, double top, double width, double height) const {
  // Rounding both edges keeps neighbouring controls flush.
  const int x0 = static_cast<int>(std::lround(left / tppX_));
  const int y0 = static_cast<int>(std::lround(top / tppY_));
  const int x1 = static_cast<int>(std::lround((left + width) / tppX_));
  const int y1 = static_cast<int>(std::lround((top + height) / tppY_));
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

QWidget* View::widgetOf(const Control* control) const {
  for (const auto& item : items_) {
    if (item->control == control) return item->widget;
  }
  return nullptr;
}

QWidget* View::widgetOf(const std::string& name) const { return widgetOf(form_.find(name)); }

void View::forward(std::function<void()> action) {
  // Queued, so that Qt has finished its own handling of the event (a list's click, a closing
  // popup) before a handler rebuilds the widget or opens a nested wait.
  QMetaObject::invokeMethod(
      this,
      [this, action = std::move(action)] {
        action();
        sync();
      },
      Qt::QueuedConnection);
}

void View::build() {
  if (QStyle* base = QStyleFactory::create(style()->name())) {
    focusStyle_ = new FocusFrameStyle(base);
    focusStyle_->setParent(this);
  }
  for (Control* c : form_.controls()) {
    auto item = std::make_unique<Item>();
    item->control = c;
    QWidget* parent = c->parent ? widgetOf(c->parent) : this;
    if (!parent) parent = this;
    switch (c->kind()) {
      case Kind::Button: item->widget = makeButton(c, parent); break;
      case Kind::ListBox: item->widget = makeListBox(static_cast<ListControl*>(c), parent); break;
      case Kind::ComboBox: item->widget = makeComboBox(static_cast<ListControl*>(c), parent); break;
      case Kind::TextBox: item->widget = makeTextBox(static_cast<TextControl*>(c), *item, parent); break;
      case Kind::Label:
      case Kind::Picture:
      case Kind::Image:
      case Kind::Frame:
      case Kind::Shape: item->widget = makePainted(c, parent); break;
      case Kind::Timer: item->timer = makeTimer(static_cast<TimerControl*>(c)); break;
    }
    items_.push_back(std::move(item));
  }
}

QWidget* View::makeButton(Control* c, QWidget* parent) {
  auto* b = new QPushButton(parent);
  if (focusStyle_) b->setStyle(focusStyle_);
  b->setAutoDefault(false);
  b->setAttribute(Qt::WA_NoMousePropagation);
  connect(b, &QPushButton::clicked, this, [this, c] { forward([c] { c->click(); }); });
  return b;
}

QWidget* View::makeListBox(ListControl* list, QWidget* parent) {
  auto* w = new ListBoxWidget(parent);
  if (focusStyle_) w->setStyle(focusStyle_);
  w->onUserPick = [this, list](int row) { forward([list, row] { list->pick(row); }); };
  return w;
}

QWidget* View::makeComboBox(ListControl* list, QWidget* parent) {
  auto* w = new ComboBoxWidget(parent);
  // activated() is the user's pick only; currentIndexChanged also fires on fill and clear.
  connect(w, &QComboBox::activated, this, [this, list](int i) { forward([list, i] { list->pick(i); }); });
  return w;
}

QWidget* View::makeTextBox(TextControl* text, Item& item, QWidget* parent) {
  auto* w = new QLineEdit(parent);
  w->setAttribute(Qt::WA_NoMousePropagation);
  w->setFrame(true);
  // A file dropped on the name box is meant for the window, not typed into the name.
  w->setAcceptDrops(false);
  Item* raw = &item;
  connect(w, &QLineEdit::textEdited, this, [this, w, text, raw](const QString& edited) {
    int cursor = w->cursorPosition();
    const QString accepted = LimitTyping(raw->shownText, edited, text->maxTypedLength, &cursor);
    if (accepted != edited) {
      const QSignalBlocker block(w);
      w->setText(accepted);
      w->setCursorPosition(cursor);
    }
    raw->shownText = accepted;
    const std::string utf8 = accepted.toStdString();
    std::string value = text->textIsAnsi ? Utf8ToCp1252(utf8) : utf8;
    ++pendingEdits_;
    forward([this, text, value = std::move(value)] {
      --pendingEdits_;
      text->type(value);
    });
  });
  return w;
}

QWidget* View::makePainted(Control* c, QWidget* parent) {
  auto* w = new PaintedControl(c->kind(), parent);
  if (c->kind() != Kind::Shape && c->kind() != Kind::Frame) {
    w->onClick = [this, c] { forward([c] { c->click(); }); };
  }
  return w;
}

QTimer* View::makeTimer(TimerControl* timer) {
  auto* t = new QTimer(this);
  connect(t, &QTimer::timeout, this, [this, timer] {
    timer->tick();
    sync();
  });
  return t;
}

void View::syncItem(Item& item) {
  if (item.timer) {
    syncTimer(item);
    return;
  }
  if (!item.widget) return;
  const bool coloursChanged = syncCommon(item);
  switch (item.control->kind()) {
    case Kind::Button: syncButton(item, coloursChanged); break;
    case Kind::ListBox: syncListBox(item, coloursChanged); break;
    case Kind::ComboBox: syncComboBox(item, coloursChanged); break;
    case Kind::TextBox: syncTextBox(item, coloursChanged); break;
    case Kind::Label: syncLabel(item); break;
    case Kind::Picture: syncPicture(item); break;
    case Kind::Image: syncImage(item); break;
    case Kind::Frame: syncFrame(item); break;
    case Kind::Shape: syncShape(item); break;
    case Kind::Timer: break;
  }
  // Last, so that a widget shows up already in its new state.
  Control* c = item.control;
  if (item.first || c->visible != item.visible) {
    item.widget->setVisible(c->visible);
    item.visible = c->visible;
  }
  item.first = false;
}

void View::syncTimer(Item& item) {
  auto* t = static_cast<TimerControl*>(item.control);
  if (item.timer->interval() != t->intervalMs) item.timer->setInterval(t->intervalMs);
  if (t->enabled && !item.timer->isActive()) item.timer->start();
  if (!t->enabled && item.timer->isActive()) item.timer->stop();
}

bool View::syncCommon(Item& item) {
  Control* c = item.control;
  QWidget* w = item.widget;
  const QRect geometry = toPixels(c->left, c->top, c->width, c->height);
  if (item.first || geometry != item.geometry) {
    w->setGeometry(geometry);
    item.geometry = geometry;
  }
  if (item.first || c->enabled != item.enabled) {
    w->setEnabled(c->enabled);
    item.enabled = c->enabled;
  }
  if (item.first || c->tooltip != item.tooltip) {
    w->setToolTip(QString::fromStdString(c->tooltip));
    item.tooltip = c->tooltip;
  }
  if (item.first || c->cursor != item.cursor) {
    if (c->cursor == Cursor::Default && c->kind() == Kind::TextBox) {
      // Set, not inherited: the window's own pointer is the move arrow.
      w->setCursor(Qt::IBeamCursor);
    } else {
      w->setCursor(pictures_.cursor(c->cursor, devicePixelRatioF()));
    }
    item.cursor = c->cursor;
  }
  if (item.first || !(c->font == item.font)) {
    w->setFont(ToQFont(c->font));
    item.font = c->font;
  }
  const bool coloursChanged = item.first || !(c->fore == item.fore) || !(c->back == item.back);
  if (coloursChanged) {
    item.fore = c->fore;
    item.back = c->back;
  }
  return coloursChanged;
}

void View::syncButton(Item& item, bool coloursChanged) {
  Control* c = item.control;
  auto* b = static_cast<QPushButton*>(item.widget);
  const QString caption = Decode(c->caption, c->textIsAnsi);
  if (b->text() != caption) b->setText(caption);
  if (coloursChanged) {
    QPalette pal = b->palette();
    pal.setColor(QPalette::Button, ToQColor(c->back));
    pal.setColor(QPalette::ButtonText, ToQColor(c->fore));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, KGreyText);
    b->setPalette(pal);
  }
}

void View::syncListBox(Item& item, bool coloursChanged) {
  auto* list = static_cast<ListControl*>(item.control);
  auto* lw = static_cast<ListBoxWidget*>(item.widget);
  lw->setRowHeight(static_cast<int>(list->rowHeight / tppY_));
  if (coloursChanged) {
    QPalette pal = lw->palette();
    QColor fore = ToQColor(list->fore), back = ToQColor(list->back);
    for (auto role : {QPalette::Base, QPalette::Button, QPalette::Window}) pal.setColor(role, back);
    for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) pal.setColor(role, fore);
    // Locked lists keep their colours, with the text dimmed.
    const QColor dim((fore.red() + back.red()) / 2, (fore.green() + back.green()) / 2,
                     (fore.blue() + back.blue()) / 2);
    for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
      pal.setColor(QPalette::Disabled, role, dim);
    lw->setPalette(pal);
  }
  if (item.first || list->items != item.entries) {
    // Same count: rename in place, so that the list does not scroll while a name is typed.
    if (lw->count() != static_cast<int>(list->items.size())) {
      lw->clear();
      for (const auto& e : list->items) lw->addItem(Decode(e, list->textIsAnsi));
    } else {
      for (int i = 0; i < lw->count(); ++i) {
        const QString t = Decode(list->items[static_cast<std::size_t>(i)], list->textIsAnsi);
        if (lw->item(i)->text() != t) lw->item(i)->setText(t);
      }
    }
    item.entries = list->items;
  }
  const int shown = list->shownIndex();
  if (lw->currentRow() != shown || (shown >= 0 && !lw->item(shown)->isSelected())) {
    if (shown < 0) {
      lw->setCurrentRow(-1);
      lw->clearSelection();
    } else {
      lw->setCurrentRow(shown);
    }
  }
}

void View::syncComboBox(Item& item, bool coloursChanged) {
  auto* list = static_cast<ListControl*>(item.control);
  auto* cb = static_cast<ComboBoxWidget*>(item.widget);
  if (coloursChanged) cb->setColours(ToQColor(list->fore), ToQColor(list->back));
  if (item.first || list->items != item.entries) {
    cb->clear();
    for (const auto& e : list->items) cb->addItem(Decode(e, list->textIsAnsi));
    item.entries = list->items;
  }
  if (cb->currentIndex() != list->shownIndex()) cb->setCurrentIndex(list->shownIndex());
}

void View::syncTextBox(Item& item, bool coloursChanged) {
  auto* text = static_cast<TextControl*>(item.control);
  auto* le = static_cast<QLineEdit*>(item.widget);
  if (text->textInset > 0) {
    // The box draws its text inside its frame and a margin of its own (two pixels in every style).
    constexpr int OwnMargin = 2;
    const int frame = le->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, le);
    const int margin =
        std::max(0, static_cast<int>(std::lround(text->textInset / tppX_)) - frame - OwnMargin);
    if (le->textMargins().left() != margin) le->setTextMargins(margin, 0, margin, 0);
  }
  if (coloursChanged) {
    QPalette pal = le->palette();
    pal.setColor(QPalette::Base, ToQColor(text->back));
    pal.setColor(QPalette::Text, ToQColor(text->fore));
    // Locked, the box greys like a button: a name that looks editable invites typing.
    pal.setColor(QPalette::Disabled, QPalette::Base, ToQColor(text->back).darker(115));
    pal.setColor(QPalette::Disabled, QPalette::Text, KGreyText);
    le->setPalette(pal);
  }
  // While the user's own edit is still on its way to the model, the widget is ahead of it.
  if (pendingEdits_ == 0) {
    const QString shown = Decode(text->text(), text->textIsAnsi);
    if (le->text() != shown) {
      const int cursor = le->cursorPosition();
      le->setText(shown);
      le->setCursorPosition(std::min(cursor, static_cast<int>(shown.size())));
    }
    item.shownText = shown;
  }
}

void View::syncLabel(Item& item) {
  const Control* c = item.control;
  syncPainted(item, Decode(c->caption, c->textIsAnsi), !c->transparent);
}

void View::syncPicture(Item& item) {
  // Our pictures have soft, transparent edges that are meant to show what lies behind them, so a
  // picture box's back colour shows only while it holds no picture.
  const Control* c = item.control;
  syncPainted(item, QString(), !c->transparent && c->picture == Pic::None);
}

void View::syncImage(Item& item) { syncPainted(item, QString(), false); }

void View::syncFrame(Item& item) { syncPainted(item, QString(), true); }

void View::syncShape(Item& item) { syncPainted(item, QString(), item.control->filled); }

void View::syncPainted(Item& item, const QString& caption, bool fill) {
  const Control* c = item.control;
  auto* w = static_cast<PaintedControl*>(item.widget);
  PaintedControl::Look look;
  look.caption = caption;
  look.fore = ToQColor(c->fore);
  look.back = ToQColor(c->back);
  look.fill = fill;
  look.border = ToQColor(c->borderColour);
  look.borderWidth = c->borderWidth;
  look.align = c->align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
  // A picture is drawn when its control first shows: the notice's and the about panel's may
  // never be needed in a session.
  const bool showing = [c] {
    for (const Control* p = c; p; p = p->parent) {
      if (!p->visible) return false;
    }
    return true;
  }();
  if (showing || c->picture == Pic::None) {
    look.picture = pictures_.get(c->picture, item.geometry.size(), devicePixelRatioF());
  } else {
    look.picture = w->look().picture;
  }
  w->setLook(look);
}

Control* View::liveDefaultButton() const {
  // Stacking of the control's outermost frame first, then its own among its siblings.
  auto depth = [](const Control* c) {
    const Control* top = c;
    while (top->parent) top = top->parent;
    return std::pair(top->z, c->z);
  };
  Control* front = nullptr;
  for (Control* c : form_.controls()) {
    if (c->defaultButton && c->isLive() && (!front || depth(c) > depth(front))) front = c;
  }
  return front;
}

void View::keepKeyboardOffLockedControls() {
  // The window's own record, which Qt keeps and moves on also while another window is active.
  QWidget* focus = focusWidget();
  if (!focus || focus == this) return;
  for (const auto& item : items_) {
    if (!item->widget || item->control->isLive()) continue;
    if (item->widget != focus && !item->widget->isAncestorOf(focus)) continue;
    // Left to itself Qt passes the keyboard on along the tab chain, and the name box takes it with
    // its whole text selected: one stray key would then replace the favourite's name. The window
    // holds the keyboard instead, where a key does nothing. A panel's button that took the
    // keyboard while the list was still locked does not replace the list as the place to return to.
    if (!keyboardReturnsTo_ || keyboardReturnsTo_->isEnabled()) keyboardReturnsTo_ = focus;
    setFocus(Qt::OtherFocusReason);
    return;
  }
}

void View::returnKeyboard() {
  if (!keyboardReturnsTo_ || !keyboardReturnsTo_->isEnabled() || !keyboardReturnsTo_->isVisible()) return;
  QWidget* focus = focusWidget();
  // Unless the player has put the keyboard elsewhere meanwhile. Not a tab step: the name box
  // keeps its text cursor and selects nothing.
  if (!focus || focus == this) keyboardReturnsTo_->setFocus(Qt::OtherFocusReason);
  keyboardReturnsTo_ = nullptr;
}

void View::restack() {
  std::vector<std::pair<QWidget*, std::vector<std::pair<int, QWidget*>>>> groups;
  for (const auto& item : items_) {
    if (!item->widget) continue;
    QWidget* parent = item->widget->parentWidget();
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == parent; });
    if (it == groups.end()) {
      groups.push_back({parent, {}});
      it = groups.end() - 1;
    }
    it->second.push_back({item->control->z, item->widget});
  }
  for (auto& group : groups) {
    QWidget* parent = group.first;
    auto& children = group.second;
    std::stable_sort(children.begin(), children.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QWidget*> order;
    for (const auto& child : children) order.push_back(child.second);
    auto applied = std::find_if(stackApplied_.begin(), stackApplied_.end(),
                                [&](const auto& s) { return s.first == parent; });
    if (applied != stackApplied_.end() && applied->second == order) continue;
    for (QWidget* w : order) w->raise();
    if (applied == stackApplied_.end()) {
      stackApplied_.push_back({parent, order});
    } else {
      applied->second = order;
    }
  }
}

void View::sync() {
  // Only what changed is touched: a wait syncs on every pass, and any widget update would wake it
  // again at once.
  const QSize size = toPixels(0, 0, form_.width, form_.height).size();
  if (this->size() != size) setFixedSize(size);
  if (!windowApplied_ || form_.caption != captionApplied_) {
    setWindowTitle(QString::fromStdString(form_.caption));
    captionApplied_ = form_.caption;
  }
  if (!windowApplied_ || form_.icon != iconApplied_) {
    QIcon icon;
    if (form_.icon != Pic::None) {
      for (int px : {16, 32, 48, 64, 128}) icon.addPixmap(pictures_.get(form_.icon, QSize(px, px), 1));
    }
    setWindowIcon(icon);
    iconApplied_ = form_.icon;
  }
  if (!windowApplied_ || form_.cursor != cursorApplied_) {
    setCursor(pictures_.cursor(form_.cursor, devicePixelRatioF()));
    cursorApplied_ = form_.cursor;
  }
  if (windowApplied_ && (form_.background != backgroundApplied_ || !(form_.back == backApplied_))) update();
  backgroundApplied_ = form_.background;
  backApplied_ = form_.back;
  windowApplied_ = true;

  keepKeyboardOffLockedControls();
  for (auto& item : items_) {
    QObject* target = item->widget ? static_cast<QObject*>(item->widget) : static_cast<QObject*>(item->timer);
    const QSignalBlocker block(target);
    syncItem(*item);
  }
  restack();
  returnKeyboard();
  const bool returnPresses = liveDefaultButton() != nullptr;
  for (QShortcut* key : returnKeys_) {
    if (key->isEnabled() != returnPresses) key->setEnabled(returnPresses);
  }
  if (form_.shown && !isVisible()) {
    if (!centred_) {
      const QScreen* s = QGuiApplication::primaryScreen();
      if (s) move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
      centred_ = true;
    }
    show();
  }
}

void View::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(form_.back));
  pictures_.paint(p, form_.background, rect());
}

void View::mousePressEvent(QMouseEvent* e) {
  e->accept();
  // Handled at once, not queued: the system's window moving takes over the press under way.
  if (form_.onBackgroundPress) form_.onBackgroundPress();
  sync();
}

void View::startMove() {
  QWindow* window = windowHandle();
  if (window && window->startSystemMove()) return;
  // Without the system's help, follow the mouse until the button is released.
  manualMove_ = true;
  moveOffset_ = QCursor::pos() - pos();
}

void View::mouseMoveEvent(QMouseEvent* e) {
  if (manualMove_) move(e->globalPosition().toPoint() - moveOffset_);
}

void View::mouseReleaseEvent(QMouseEvent*) { manualMove_ = false; }

void View::dragEnterEvent(QDragEnterEvent* e) {
  // Which drops count is the model's decision; anything carrying files is offered to it.
  if (form_.onFilesDropped && e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void View::dropEvent(QDropEvent* e) {
  if (!form_.onFilesDropped || !e->mimeData()->hasUrls()) return;
  std::vector<std::string> paths;
  // A web address has no local file: it stays in the list as "", so the drop is still counted.
  for (const QUrl& url : e->mimeData()->urls()) paths.push_back(url.toLocalFile().toStdString());
  e->acceptProposedAction();
  // Queued: the import's notice waits in a nested loop, which must not run inside the drop.
  forward([this, paths = std::move(paths)] { form_.onFilesDropped(paths); });
}

void View::closeEvent(QCloseEvent* e) {
  if (!form_.onCloseRequest) return;  // accepted: nothing keeps the window
  e->ignore();
  form_.onCloseRequest();
  sync();
}

}  // namespace ks::views::qt
