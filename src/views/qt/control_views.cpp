/*
 * Mirrors model controls into Qt widgets and carries the user's actions back. Each view's sync
 * compares the model with what it last applied and calls a Qt setter only on a difference, so
 * repeated syncs leave scroll position, cursor and selection alone. Signals are blocked while
 * syncing, so the view's own setters are not taken for user actions. Clicks, picks and typing go
 * the other way as actions handed to view_.forward. On the first sync everything is applied, which
 * is why syncVisible, which ends the first sync, comes last in every sync. Typing that has not yet
 * reached the model is counted, so that a sync does not overwrite it.
 */
#include "views/qt/control_views.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "views/qt/view.h"
#include "views/qt/widgets.h"

namespace ks::views::qt {
namespace {

// Text of a control that is not live, on the control's own face.
const QColor KGreyText = ToQColor(LockedText);

// Visible, and so are all frames it lies in.
bool Showing(const Control& control) {
  // Walks up the parent chain: a control inside a hidden frame is not showing, even if its own
  // flag is set.
  for (const Control* p = &control; p; p = p->parent) {
    if (!p->visible) return false;
  }
  return true;
}

}  // namespace

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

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

// ---------------------------------------------------------------------------------------------
// WindowedView

bool WindowedView::syncCommon() {
  const Control& c = control_;
  QWidget* w = widget_;
  // The view turns the control's position and size into pixels.
  const QRect geometry = view_.toPixels(c.left, c.top, c.width, c.height);
  // Each property follows the same rule: it is applied on the first sync or when it differs from
  // the value last applied.
  if (first_ || geometry != geometryApplied_) {
    w->setGeometry(geometry);
    geometryApplied_ = geometry;
  }
  if (first_ || c.enabled != enabledApplied_) {
    w->setEnabled(c.enabled);
    enabledApplied_ = c.enabled;
  }
  if (first_ || c.tooltip != tipApplied_) {
    w->setToolTip(QString::fromStdString(c.tooltip));
    tipApplied_ = c.tooltip;
  }
  if (first_ || c.cursor != cursorApplied_) {
    w->setCursor(c.cursor == Cursor::Default ? defaultCursor()
                                             : view_.pictures().cursor(c.cursor, view_.devicePixelRatioF()));
    cursorApplied_ = c.cursor;
  }
  if (first_ || !(c.font == fontApplied_)) {
    w->setFont(ToQFont(c.font));
    fontApplied_ = c.font;
  }
  // Colours are only recorded here, because each view builds its own palette. A caller that gets
  // true must apply them now, since the recorded values already match and the next sync would not
  // report the change again.
  const bool coloursChanged = first_ || !(c.fore == foreApplied_) || !(c.back == backApplied_);
  if (coloursChanged) {
    foreApplied_ = c.fore;
    backApplied_ = c.back;
  }
  return coloursChanged;
}

void WindowedView::syncVisible() {
  if (first_ || control_.visible != visibleApplied_) {
    widget_->setVisible(control_.visible);
    visibleApplied_ = control_.visible;
  }
  // Ends the first sync, so every other first-time step, takeEntries included, must run before
  // this call.
  first_ = false;
}

QCursor WindowedView::defaultCursor() const {
  return view_.pictures().cursor(Cursor::Default, view_.devicePixelRatioF());
}

// ---------------------------------------------------------------------------------------------
// ButtonView

ButtonView::ButtonView(View& view, Control& control, QWidget* parent)
    : WindowedView(view, control, new QPushButton(parent)), button_(static_cast<QPushButton*>(widget())) {
  if (QStyle* style = view_.focusStyle()) button_->setStyle(style);
  // Keeps Enter from pressing this button.
  button_->setAutoDefault(false);
  // Mouse presses on the button stay with it and do not reach the parent widget.
  button_->setAttribute(Qt::WA_NoMousePropagation);
  // The click is forwarded to the model through a pointer to the control captured at connect time.
  QObject::connect(button_, &QPushButton::clicked, &view_,
                   [this] { view_.forward([c = &control_] { c->click(); }); });
}

void ButtonView::sync() {
  const QSignalBlocker block(button_);
  const bool coloursChanged = syncCommon();
  const QString caption = view_.shownText(control_.caption, control_.textIsAnsi);
  if (button_->text() != caption) button_->setText(caption);
  if (coloursChanged) {
    QPalette pal = button_->palette();
    pal.setColor(QPalette::Button, ToQColor(control_.back));
    pal.setColor(QPalette::ButtonText, ToQColor(control_.fore));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, KGreyText);
    button_->setPalette(pal);
  }
  syncVisible();
}

// ---------------------------------------------------------------------------------------------
// EntryListView

bool EntryListView::takeEntries() {
  // True on the first sync or when the model's items differ from the copy last taken. That copy
  // becomes the base for the next comparison.
  if (!first() && list_.items == entriesApplied_) return false;
  entriesApplied_ = list_.items;
  return true;
}

void EntryListView::pick(int index) {
  // The pick goes to the model rather than to the widget. The selection shown follows on the next
  // sync, from shownIndex.
  view_.forward([l = &list_, index] { l->pick(index); });
}

// ---------------------------------------------------------------------------------------------
// ListBoxView

ListBoxView::ListBoxView(View& view, ListControl& control, QWidget* parent)
    : EntryListView(view, control, new ListBoxWidget(parent)), box_(static_cast<ListBoxWidget*>(widget())) {
  if (QStyle* style = view_.focusStyle()) box_->setStyle(style);
  box_->onUserPick = [this](int row) { pick(row); };
}

void ListBoxView::sync() {
  const QSignalBlocker block(box_);
  const bool coloursChanged = syncCommon();
  // The row height is kept in model units. For example, 240 at 15 per pixel gives 16 pixels, with
  // any fraction dropped.
  box_->setRowHeight(static_cast<int>(list_.rowHeight / view_.twipsPerPixelY()));
  if (coloursChanged) {
    QPalette pal = box_->palette();
    QColor fore = ToQColor(list_.fore), back = ToQColor(list_.back);
    for (auto role : {QPalette::Base, QPalette::Button, QPalette::Window}) pal.setColor(role, back);
    for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) pal.setColor(role, fore);
    const QColor dim = ToQColor(LockedListText(list_.fore, list_.back));
    for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
      pal.setColor(QPalette::Disabled, role, dim);
    // A locked list keeps the style's grey selection.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
      // Set for the Active and Inactive groups only, so a disabled list keeps the style's
      // highlight.
      pal.setColor(group, QPalette::Highlight, ToQColor(SelectedEntryBack));
      pal.setColor(group, QPalette::HighlightedText, ToQColor(SelectedEntryText));
    }
    box_->setPalette(pal);
  }
  if (takeEntries()) {
    // Same count: rename in place, so that the list does not scroll while a name is typed.
    if (box_->count() != static_cast<int>(list_.items.size())) {
      box_->clear();
      for (const auto& e : list_.items) box_->addItem(view_.shownText(e, list_.textIsAnsi));
    } else {
      for (int i = 0; i < box_->count(); ++i) {
        const QString t = view_.shownText(list_.items[static_cast<std::size_t>(i)], list_.textIsAnsi);
        if (box_->item(i)->text() != t) box_->item(i)->setText(t);
      }
    }
  }
  const int shown = list_.shownIndex();
  // The row is also reselected when it is current but not selected. A shown index below 0 clears
  // both the current row and the selection, so no row stays highlighted.
  if (box_->currentRow() != shown || (shown >= 0 && !box_->item(shown)->isSelected())) {
    if (shown < 0) {
      box_->setCurrentRow(-1);
      box_->clearSelection();
    } else {
      box_->setCurrentRow(shown);
    }
  }
  syncVisible();
}

// ---------------------------------------------------------------------------------------------
// ComboBoxView

ComboBoxView::ComboBoxView(View& view, ListControl& control, QWidget* parent)
    : EntryListView(view, control, new ComboBoxWidget(parent)), box_(static_cast<ComboBoxWidget*>(widget())) {
  // activated() is the user's pick only; currentIndexChanged also fires on fill and clear.
  QObject::connect(box_, &QComboBox::activated, &view_, [this](int i) { pick(i); });
}

void ComboBoxView::sync() {
  const QSignalBlocker block(box_);
  const bool coloursChanged = syncCommon();
  box_->setRowHeight(static_cast<int>(list_.rowHeight / view_.twipsPerPixelY()));
  if (coloursChanged)
    box_->setColours(ToQColor(list_.fore), ToQColor(list_.back),
                     ToQColor(LockedListText(list_.fore, list_.back)), ToQColor(SelectedEntryBack),
                     ToQColor(SelectedEntryText));
  // Unlike the list box, the combo box is always refilled whole when its entries change.
  if (takeEntries()) {
    box_->clear();
    for (const auto& e : list_.items) box_->addItem(view_.shownText(e, list_.textIsAnsi));
  }
  if (box_->currentIndex() != list_.shownIndex()) box_->setCurrentIndex(list_.shownIndex());
  syncVisible();
}

// ---------------------------------------------------------------------------------------------
// TextBoxView

TextBoxView::TextBoxView(View& view, TextControl& control, QWidget* parent)
    : WindowedView(view, control, new QLineEdit(parent)),
      text_(control),
      box_(static_cast<QLineEdit*>(widget())) {
  box_->setAttribute(Qt::WA_NoMousePropagation);
  box_->setFrame(true);
  // A file dropped on the name box is meant for the window, not typed into the name.
  box_->setAcceptDrops(false);
  // textEdited comes only from the user's typing, not from setText, so the sync's own updates do
  // not come back here.
  QObject::connect(box_, &QLineEdit::textEdited, &view_, [this](const QString& edited) { onEdited(edited); });
}

void TextBoxView::onEdited(const QString& edited) {
  int cursor = box_->cursorPosition();
  // typedText gets the text shown before the edit, the edited text and the cursor. It returns what
  // the model accepts and may move the cursor, and the widget is reset to that result without
  // signals.
  const QString accepted =
      QString::fromStdString(text_.typedText(shown_.toStdString(), edited.toStdString(), &cursor));
  if (accepted != edited) {
    const QSignalBlocker block(box_);
    box_->setText(accepted);
    box_->setCursorPosition(cursor);
  }
  // shown_ is what the widget holds now, and it is the base for the next edit.
  shown_ = accepted;
  // Counts edits that are forwarded but not yet applied. The forwarded action lowers the count
  // before it types, and the text is converted to its stored form at the moment of the edit.
  ++view_.pendingEdits;
  view_.forward([v = &view_, t = &text_, value = view_.storedText(accepted, text_.textIsAnsi)] {
    --v->pendingEdits;
    t->type(value);
  });
}

// Set, not inherited: the window's own pointer is the move arrow.
QCursor TextBoxView::defaultCursor() const { return QCursor(Qt::IBeamCursor); }

void TextBoxView::sync() {
  const QSignalBlocker block(box_);
  const bool coloursChanged = syncCommon();
  if (text_.textInset > 0) {
    // The box draws its text inside its frame and a margin of its own (two pixels in every style).
    constexpr int OwnMargin = 2;
    const int frame = box_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box_);
    // The inset is given in model units and turned into pixels, less the frame and the box's own
    // margin, and never below 0. For example, an inset of 120 at 15 per pixel is 8 pixels; with a
    // frame of 1 the margin is 8 - 1 - 2 = 5 on each side.
    const int margin = std::max(
        0, static_cast<int>(std::lround(text_.textInset / view_.twipsPerPixelX())) - frame - OwnMargin);
    if (box_->textMargins().left() != margin) box_->setTextMargins(margin, 0, margin, 0);
  }
  if (coloursChanged) {
    QPalette pal = box_->palette();
    pal.setColor(QPalette::Base, ToQColor(text_.back));
    pal.setColor(QPalette::Text, ToQColor(text_.fore));
    pal.setColor(QPalette::Disabled, QPalette::Base, ToQColor(LockedBoxBack(text_.back)));
    pal.setColor(QPalette::Disabled, QPalette::Text, KGreyText);
    box_->setPalette(pal);
  }
  // While the user's own edit is still on its way to the model, the widget is ahead of it.
  if (view_.pendingEdits == 0) {
    const QString shown = view_.shownText(text_.text(), text_.textIsAnsi);
    if (box_->text() != shown) {
      const int cursor = box_->cursorPosition();
      box_->setText(shown);
      // The old cursor position is kept, limited to the new text's length.
      box_->setCursorPosition(std::min(cursor, static_cast<int>(shown.size())));
    }
    shown_ = shown;
  }
  syncVisible();
}

// ---------------------------------------------------------------------------------------------
// PaintedView

PaintedView::PaintedView(View& view, Control& control, QWidget* parent)
    : WindowedView(view, control, new PaintedControl(control.kind(), parent)),
      painted_(static_cast<PaintedControl*>(widget())) {
  painted_->onClick = [this] {
    // Only a painted control whose clicks() is true forwards a click to the model.
    if (clicks()) view_.forward([c = &control_] { c->click(); });
  };
}

void PaintedView::sync() {
  const QSignalBlocker block(painted_);
  // The colour flag is not needed here, because the whole look is rebuilt and set on every sync.
  syncCommon();
  const Control& c = control_;
  PaintedControl::Look look;
  look.caption = view_.shownText(caption(), c.textIsAnsi);
  look.fore = ToQColor(c.fore);
  look.back = ToQColor(c.back);
  look.fill = control_.fillsBack();
  look.border = ToQColor(c.borderColour);
  look.borderWidth = c.borderWidth;
  look.align = c.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
  // A picture is drawn when its control first shows: the notice's and the about panel's may
  // never be needed in a session.
  if (Showing(c) || c.picture == Pic::None) {
    look.picture = view_.pictures().get(c.picture, geometry().size(), view_.devicePixelRatioF());
  } else {
    // A hidden control keeps the picture it already had, so no picture is made for it until it
    // shows.
    look.picture = painted_->look().picture;
  }
  painted_->setLook(look);
  syncVisible();
}

// ---------------------------------------------------------------------------------------------
// TimerView

TimerView::TimerView(View& view, TimerControl& control)
    : ControlView(view, control), timer_(control), ticker_(new QTimer(&view)) {
  QObject::connect(ticker_, &QTimer::timeout, &view_, [this] {
    // Each tick advances the model's timer and then syncs the whole view, so that whatever the
    // tick changed is shown.
    timer_.tick();
    view_.sync();
  });
}

void TimerView::sync() {
  const QSignalBlocker block(ticker_);
  // The interval is set first so that a start uses it. Start and stop are called only on a change,
  // because starting an active QTimer restarts its count.
  if (ticker_->interval() != timer_.intervalMs) ticker_->setInterval(timer_.intervalMs);
  if (timer_.enabled && !ticker_->isActive()) ticker_->start();
  if (!timer_.enabled && ticker_->isActive()) ticker_->stop();
}

}  // namespace ks::views::qt
