#include "views/qt/view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyleFactory>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "views/qt/widgets.h"

namespace ks::views::qt {

View::View(Form& form, const Platform& platform)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      form_(form),
      platform_(platform),
      tppX_(platform.twipsPerPixelX() > 0 ? platform.twipsPerPixelX() : 15),
      tppY_(platform.twipsPerPixelY() > 0 ? platform.twipsPerPixelY() : 15) {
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
      if (Control* button = form_.returnButton(controlWithKeyboard())) forward([button] { button->click(); });
    });
    returnKeys_.push_back(shortcut);
  }
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this] { updateReturnKeys(); });
  qApp->installEventFilter(this);
  sync();
}

View::~View() {
  qApp->removeEventFilter(this);
  // The widgets going away move the keyboard, after the control views are gone.
  disconnect(focusWatch_);
  form_.measureText = nullptr;
}

QString View::shownText(const std::string& text, bool isAnsi) const {
  return QString::fromStdString(isAnsi ? platform_.fromAnsiCodePage(text) : text);
}

std::string View::storedText(const QString& typed, bool isAnsi) const {
  const std::string utf8 = typed.toStdString();
  return isAnsi ? platform_.toAnsiCodePage(utf8) : utf8;
}

QRect View::toPixels(double left, double top, double width, double height) const {
  // Rounding both edges keeps neighbouring controls flush.
  const int x0 = static_cast<int>(std::lround(left / tppX_));
  const int y0 = static_cast<int>(std::lround(top / tppY_));
  const int x1 = static_cast<int>(std::lround((left + width) / tppX_));
  const int y1 = static_cast<int>(std::lround((top + height) / tppY_));
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

QWidget* View::widgetOf(const Control* control) const {
  for (const auto& v : views_) {
    if (&v->control() == control) return v->widget();
  }
  return nullptr;
}

QWidget* View::widgetOf(const std::string& name) const { return widgetOf(form_.find(name)); }

bool View::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
    return QWidget::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || (widget != this && !isAncestorOf(widget))) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  std::function<void()> action;
  if (key->key() == Qt::Key_Z && mods == Qt::ControlModifier) {
    action = [this] {
      if (form_.onUndo) form_.onUndo();
    };
  } else if ((key->key() == Qt::Key_Y && mods == Qt::ControlModifier) ||
             (key->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier))) {
    action = [this] {
      if (form_.onRedo) form_.onRedo();
    };
  } else if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
    Control* button = form_.liveCancelButton();
    if (!button) return QWidget::eventFilter(watched, event);
    action = [button] { button->click(); };
  } else {
    return QWidget::eventFilter(watched, event);
  }
  // Taking the override keeps the name box's own undo out; the key press that follows is ours.
  if (type == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  forward(std::move(action));
  return true;
}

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
    QWidget* parent = c->parent ? widgetOf(c->parent) : this;
    if (!parent) parent = this;
    std::unique_ptr<ControlView> v;
    switch (c->kind()) {
      case Kind::Button: v = std::make_unique<ButtonView>(*this, *c, parent); break;
      case Kind::ListBox:
        v = std::make_unique<ListBoxView>(*this, static_cast<ListControl&>(*c), parent);
        break;
      case Kind::ComboBox:
        v = std::make_unique<ComboBoxView>(*this, static_cast<ListControl&>(*c), parent);
        break;
      case Kind::TextBox:
        v = std::make_unique<TextBoxView>(*this, static_cast<TextControl&>(*c), parent);
        break;
      case Kind::Label: v = std::make_unique<LabelView>(*this, *c, parent); break;
      case Kind::Picture: v = std::make_unique<PictureView>(*this, *c, parent); break;
      case Kind::Image: v = std::make_unique<ImageView>(*this, *c, parent); break;
      case Kind::Frame: v = std::make_unique<FrameView>(*this, *c, parent); break;
      case Kind::Shape: v = std::make_unique<ShapeView>(*this, *c, parent); break;
      case Kind::Timer: v = std::make_unique<TimerView>(*this, static_cast<TimerControl&>(*c)); break;
    }
    views_.push_back(std::move(v));
  }
}

Control* View::controlWithKeyboard() const {
  QWidget* focus = focusWidget();
  if (!focus || focus == this) return nullptr;
  // The innermost: a frame holds the button that has the keyboard, and frames come first.
  Control* found = nullptr;
  for (const auto& v : views_) {
    QWidget* w = v->widget();
    if (w && (w == focus || w->isAncestorOf(focus))) found = &v->control();
  }
  return found;
}

void View::updateReturnKeys() {
  // Return is left to the widgets where it presses nothing.
  const bool returnPresses = form_.returnButton(controlWithKeyboard()) != nullptr;
  for (QShortcut* key : returnKeys_) {
    if (key->isEnabled() != returnPresses) key->setEnabled(returnPresses);
  }
}

void View::keepKeyboardOffLockedControls() {
  // The window's own record, which Qt keeps and moves on also while another window is active.
  QWidget* focus = focusWidget();
  if (!focus || focus == this) return;
  for (const auto& v : views_) {
    QWidget* w = v->widget();
    if (!w || v->control().isLive()) continue;
    if (w != focus && !w->isAncestorOf(focus)) continue;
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
  for (const auto& v : views_) {
    QWidget* w = v->widget();
    if (!w) continue;
    QWidget* parent = w->parentWidget();
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == parent; });
    if (it == groups.end()) {
      groups.push_back({parent, {}});
      it = groups.end() - 1;
    }
    it->second.push_back({v->control().z, w});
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
  for (const auto& v : views_) v->sync();
  restack();
  returnKeyboard();
  updateReturnKeys();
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
