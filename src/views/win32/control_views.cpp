/*
 * Mirrors the model's controls on Win32: buttons, lists, drop-down lists, text boxes and frames as
 * child windows, labels and pictures as areas painted on their container, timers as window timers.
 * Each view keeps a copy of what it last applied, such as rectangle, visibility, font, colours,
 * caption and entries, and its sync compares the model with that copy, sending the window only
 * what changed; force sends it all again. User input arrives through onNotify as WM_COMMAND
 * notifications and goes to the model through View::forward. The pendingPicks_ and pendingEdits
 * counters keep sync from overwriting the window until the forwarded change has reached the model.
 */
#include "views/win32/control_views.h"

#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>

#include "views/win32/pictures.h"
#include "views/win32/text.h"
#include "window/text_fit.h"

namespace ks::views::win32 {
namespace {

// Averages each channel: RGB(0,0,0) and RGB(128,128,128) give RGB(64,64,64). Used for a selected
// entry's text in a locked list.
COLORREF Mix(COLORREF a, COLORREF b) {
  return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
             (GetBValue(a) + GetBValue(b)) / 2);
}

// The first call returns 1000, the next 1001; the counter is shared by every view that makes a
// window.
UINT NextId() {
  static UINT id = 1000;
  return id++;
}

// Only Hand and SizeAll have cursors of their own; Default gives back the caller's fallback.
HCURSOR CursorFor(Cursor cursor, UINT dpi, HCURSOR fallback) {
  switch (cursor) {
    case Cursor::Hand: return PickCursor(dpi);
    case Cursor::SizeAll: return LoadCursorW(nullptr, IDC_SIZEALL);
    case Cursor::Default: break;
  }
  return fallback;
}

// A border of `width` pixels inside `r`, as a drawn rectangle's outline lies.
void Outline(HDC dc, const RECT& r, int width, HBRUSH brush) {
  // Four strips, one per side. For r = {0,0,100,50} and width 2: top {0,0,100,2}, bottom
  // {0,48,100,50}, left {0,0,2,50}, right {98,0,100,50}; each corner is covered by two strips.
  const RECT sides[] = {
      {r.left, r.top, r.right, r.top + width},
      {r.left, r.bottom - width, r.right, r.bottom},
      {r.left, r.top, r.left + width, r.bottom},
      {r.right - width, r.top, r.right, r.bottom},
  };
  for (const RECT& s : sides) FillRect(dc, &s, brush);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// WindowedView

DWORD WindowedView::createdState() {
  // Recording the state the window is made with lets the first sync skip it; this must run before
  // createSystem, which takes its rectangle from rectApplied_.
  rectApplied_ = rect();
  visibleApplied_ = control_.visible;
  enabledApplied_ = control_.enabled;
  return (control_.visible ? WS_VISIBLE : 0) | (control_.enabled ? 0 : WS_DISABLED);
}

// extraHeight lengthens the window below the model's rectangle (a drop-down list's open list).
// Returns whether the font was sent, so that callers can measure again.
bool WindowedView::syncCommon(bool force, int extraHeight) {
  const Control& c = control_;
  HWND w = hwnd();
  RECT r = rect();
  r.bottom += extraHeight;
  if (force || !EqualRect(&r, &rectApplied_)) {
    MoveWindow(w, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    rectApplied_ = r;
  }
  if (c.enabled != enabledApplied_) {
    // The keyboard is taken away before the window is locked or hidden, so that it does not stay
    // on a control the user cannot reach.
    if (!c.enabled) view_.releaseFocus(w);
    EnableWindow(w, c.enabled);
    enabledApplied_ = c.enabled;
  }
  if (c.visible != visibleApplied_) {
    if (!c.visible) view_.releaseFocus(w);
    ShowWindow(w, c.visible ? SW_SHOWNA : SW_HIDE);
    visibleApplied_ = c.visible;
  }
  // On the first sync a tip is set only when there is one; later, any change is passed on, an
  // empty tip included.
  if (first_ ? !c.tooltip.empty() : c.tooltip != tipApplied_) {
    view_.setTip(w, 0, true, c.tooltip, RECT{});
  }
  tipApplied_ = c.tooltip;
  // A change of dpi counts as a font change, so the font is sent again at the new size.
  const bool fontChanged = force || first_ || !(c.font == fontApplied_) || fontDpi_ != view_.dpi();
  if (fontChanged) {
    // A window not yet painted needs no repainting for it.
    SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(view_.font(c.font)), !first_);
    fontApplied_ = c.font;
    fontDpi_ = view_.dpi();
  }
  // Colours are read from the model when the window paints, so a colour change needs only a
  // repaint; the first sync skips it because nothing has been painted yet.
  if (!first_ && (!(c.fore == foreApplied_) || !(c.back == backApplied_))) InvalidateRect(w, nullptr, TRUE);
  foreApplied_ = c.fore;
  backApplied_ = c.back;
  first_ = false;
  return fontChanged;
}

// The point is not used: one cursor covers the whole control.
HCURSOR WindowedView::cursorAt(POINT) { return CursorFor(control_.cursor, view_.dpi(), defaultCursor()); }

// ---------------------------------------------------------------------------------------------
// ButtonView

ButtonView::ButtonView(View& view, Control& control, Container& container)
    : WindowedView(view, control, container) {
  // Owner-drawn: its face is painted by onNotify's WM_DRAWITEM case, in the model's colours.
  const DWORD state = createdState();
  createSystem(L"BUTTON", 0, WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS | BS_OWNERDRAW | state, container.hwnd(),
               NextId(), rectApplied_);
}

void ButtonView::sync(bool force) {
  syncCommon(force);
  // The owner-drawn face is invalidated so that the new caption gets drawn.
  if (force || control_.caption != captionApplied_) {
    SetWindowTextW(hwnd(), view_.shownText(control_.caption, control_.textIsAnsi).c_str());
    captionApplied_ = control_.caption;
    InvalidateRect(hwnd(), nullptr, FALSE);
  }
}

LRESULT ButtonView::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
  // A quick second click is a second click, as everywhere else in the window.
  if (msg == WM_LBUTTONDBLCLK) msg = WM_LBUTTONDOWN;
  return WindowedView::onMessage(msg, wp, lp);
}

bool ButtonView::onNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  // A click goes to press().
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
    press();
    result = 0;
    return true;
  }
  if (msg != WM_DRAWITEM) return false;
  const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
  HDC dc = di->hDC;
  RECT r = di->rcItem;
  // A pressed face is sunken and its caption moves one pixel down and right.
  const bool pressed = di->itemState & ODS_SELECTED;
  const bool disabled = di->itemState & ODS_DISABLED;
  const COLORREF back = ToColour(control_.back);
  FillRect(dc, &r, view_.brush(back));
  DrawEdge(dc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  RECT text = r;
  if (pressed) OffsetRect(&text, 1, 1);
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, view_.font(control_.font));
  const std::wstring caption = view_.shownText(control_.caption, control_.textIsAnsi);
  // Locked: plain grey on the button's own face. The system's engraved text, a white copy under
  // the grey one, is barely readable on these light faces.
  SetTextColor(dc, ToColour(disabled ? LockedText : control_.fore));
  DrawTextW(dc, caption.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  // The focus frame sits 3 pixels inside the edge; a locked button shows none.
  if ((di->itemState & ODS_FOCUS) && !disabled) {
    RECT focus = r;
    InflateRect(&focus, -3, -3);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, back);
    DrawFocusRect(dc, &focus);
  }
  // TRUE tells the system the item has been drawn.
  result = TRUE;
  return true;
}

// ---------------------------------------------------------------------------------------------
// EntryListView

EntryListView::EntryListView(View& view, ListControl& control, Container& container, const Messages& messages)
    : WindowedView(view, control, container), list_(control), messages_(messages) {}

// The model's row height, in twips, wins: 250 twips at 15 twips per pixel give 16 pixels, not 17.
// Otherwise the height of the control's font, measured on the list's own device context.
int EntryListView::entryHeight() const {
  // Whole pixels, rounded down, so that the entries the model's row height counts on still fit.
  if (list_.rowHeight > 0) return static_cast<int>(list_.rowHeight / view_.twipsPerPixel());
  HDC dc = GetDC(hwnd());
  HGDIOBJ old = SelectObject(dc, view_.font(control_.font));
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(hwnd(), dc);
  return tm.tmHeight;
}

// The height comes first, because a drop-down list's window includes its open list. Entries are
// refitted when they or the font change, and the selection is set last, once the entries it points
// into are in place.
void EntryListView::sync(bool force) {
  const int height = entryHeight();
  const bool fontChanged = syncCommon(force, extraHeight(height));
  if (fontChanged) applyEntryHeight(height);
  if (syncEntries(force) || fontChanged) fitEntries();
  syncSelection();
}

bool EntryListView::syncEntries(bool force) {
  // Unchanged entries cost nothing and report false, so fitEntries is not called for them.
  if (!force && list_.items == entriesApplied_) return false;
  // A full rebuild, with drawing switched off so that each added entry does not repaint the list.
  if (force || !renameInPlace()) {
    SendMessageW(hwnd(), WM_SETREDRAW, FALSE, 0);
    SendMessageW(hwnd(), messages_.reset, 0, 0);
    for (const std::string& e : list_.items) {
      SendMessageW(hwnd(), messages_.add, 0,
                   reinterpret_cast<LPARAM>(view_.shownText(e, control_.textIsAnsi).c_str()));
    }
    SendMessageW(hwnd(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd(), nullptr, TRUE);
  }
  entriesApplied_ = list_.items;
  return true;
}

// A capture is held from press to release; pendingPicks_ counts picks forwarded but not yet run on
// the model.
bool EntryListView::picking() const {
  // The list box selects on the press and reports on the release.
  return GetCapture() == hwnd() || pendingPicks_ > 0;
}

void EntryListView::syncSelection() {
  // While a pick is under way the window's selection is ahead of the model, and setting it back
  // would undo the user's choice.
  if (picking()) return;
  const int shown = list_.shownIndex();
  if (static_cast<int>(SendMessageW(hwnd(), messages_.getSelection, 0, 0)) != shown) {
    SendMessageW(hwnd(), messages_.setSelection, static_cast<WPARAM>(shown), 0);
  }
}

bool EntryListView::onNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_COMMAND: {
      // The notification comes from the user only; the program's own changes send none.
      if (HIWORD(wp) != messages_.selectionChanged) return false;
      const int index = static_cast<int>(SendMessageW(hwnd(), messages_.getSelection, 0, 0));
      // A change to no selection (index -1) is not forwarded.
      if (index >= 0) {
        // The count rises before forwarding and falls only when the pick reaches the model, so
        // syncSelection leaves the window alone in between.
        ++pendingPicks_;
        view_.forward([this, index] {
          --pendingPicks_;
          list_.pick(index);
        });
      }
      result = 0;
      return true;
    }
    case WM_DRAWITEM: {
      const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      HDC dc = di->hDC;
      RECT r = di->rcItem;
      // ODS_COMBOBOXEDIT marks the closed drop-down list's field; it never shows as selected, so
      // it keeps the list's own colours.
      const bool field = di->itemState & ODS_COMBOBOXEDIT;
      const bool disabled = (di->itemState & ODS_DISABLED) || !IsWindowEnabled(hwnd());
      const bool selected = (di->itemState & ODS_SELECTED) && !field;
      const COLORREF back = ToColour(control_.back), fore = ToColour(control_.fore);
      COLORREF textColour = disabled ? ToColour(LockedListText(control_.fore, control_.back)) : fore;
      COLORREF fill = back;
      // A selected entry in a locked list: shadow fill, with text halfway between the control's
      // text colour and that shadow.
      if (selected && disabled) {
        fill = GetSysColor(COLOR_BTNSHADOW);
        textColour = Mix(fore, fill);
      } else if (selected) {
        // The model's colours, not the system's, so that both programs look alike.
        fill = ToColour(SelectedEntryBack);
        textColour = ToColour(SelectedEntryText);
      }
      FillRect(dc, &r, view_.brush(fill));
      // An itemID of -1 means the list has no entries: only the fill, and the focus frame, are
      // drawn.
      if (di->itemID != static_cast<UINT>(-1)) {
        const int count = static_cast<int>(list_.items.size());
        const int i = static_cast<int>(di->itemID);
        // An entry the model no longer has is left blank.
        if (i < count) {
          const std::wstring text =
              view_.shownText(list_.items[static_cast<std::size_t>(i)], control_.textIsAnsi);
          RECT t = r;
          // A 3-pixel indent at 96 dpi, scaled: 6 pixels at 192 dpi.
          t.left += MulDiv(3, static_cast<int>(view_.dpi()), 96);
          Font font = control_.font;
          if (field) {
            // The closed list's field: a smaller font rather than a cut entry, as the model says.
            font.points = window::FittedPoints(font.points, t.right - t.left, [&](double points) {
              Font at = font;
              at.points = points;
              HGDIOBJ was = SelectObject(dc, view_.font(at));
              SIZE size{};
              GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
              SelectObject(dc, was);
              return static_cast<double>(size.cx);
            });
          }
          HGDIOBJ oldFont = SelectObject(dc, view_.font(font));
          SetBkMode(dc, TRANSPARENT);
          SetTextColor(dc, textColour);
          DrawTextW(dc, text.c_str(), -1, &t,
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
          SelectObject(dc, oldFont);
        }
      }
      // The selected entry shows by its colour alone, as in the Qt program; the frame marks only a
      // keyboard position that is not the selection.
      if ((di->itemState & ODS_FOCUS) && !disabled && !selected) {
        SetTextColor(dc, fore);
        SetBkColor(dc, fill);
        DrawFocusRect(dc, &r);
      }
      result = TRUE;
      return true;
    }
    default: return false;
  }
}

// ---------------------------------------------------------------------------------------------
// ListBoxView

ListBoxView::ListBoxView(View& view, ListControl& control, Container& container)
    : EntryListView(view, control, container,
                    {LB_RESETCONTENT, LB_ADDSTRING, LB_GETCURSEL, LB_SETCURSEL, LBN_SELCHANGE}) {
  // A one-pixel frame rather than the two of a sunken edge: the twenty rows fill the design height
  // and still leave a line of the list's back colour under the last, as in the Qt program.
  const DWORD state = createdState();
  // Owner-drawn with strings kept, so that the list still holds and selects its entries while
  // WM_DRAWITEM paints them; LBS_NOINTEGRALHEIGHT keeps the model's exact height instead of whole
  // rows.
  createSystem(L"LISTBOX", 0,
               WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VSCROLL | WS_CLIPSIBLINGS | LBS_NOTIFY |
                   LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | state,
               container.hwnd(), NextId(), rectApplied_);
}

// The same height applies to every entry.
void ListBoxView::applyEntryHeight(int entryHeight) {
  SendMessageW(hwnd(), LB_SETITEMHEIGHT, 0, entryHeight);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

// Only the changed entries are replaced: from {"a","b"} to {"a","bc"}, index 1 alone is deleted
// and inserted again. The selection is set back after the loop, since replacing an entry can drop
// it.
bool ListBoxView::renameInPlace() {
  // Same count: rename in place, so that the list does not scroll while a name is typed.
  if (list_.items.size() != entriesApplied_.size()) return false;
  const int shownSel = static_cast<int>(SendMessageW(hwnd(), LB_GETCURSEL, 0, 0));
  for (std::size_t i = 0; i < list_.items.size(); ++i) {
    if (list_.items[i] == entriesApplied_[i]) continue;
    SendMessageW(hwnd(), LB_DELETESTRING, i, 0);
    SendMessageW(hwnd(), LB_INSERTSTRING, i,
                 reinterpret_cast<LPARAM>(view_.shownText(list_.items[i], control_.textIsAnsi).c_str()));
  }
  if (shownSel >= 0) SendMessageW(hwnd(), LB_SETCURSEL, static_cast<WPARAM>(shownSel), 0);
  return true;
}

bool ListBoxView::onNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  // Colours the part of the list that no entry covers.
  if (msg != WM_CTLCOLORLISTBOX) return EntryListView::onNotify(msg, wp, lp, result);
  HDC dc = reinterpret_cast<HDC>(wp);
  SetBkColor(dc, ToColour(control_.back));
  result = reinterpret_cast<LRESULT>(view_.brush(ToColour(control_.back)));
  return true;
}

// ---------------------------------------------------------------------------------------------
// ComboBoxView

ComboBoxView::ComboBoxView(View& view, ListControl& control, Container& container)
    : EntryListView(view, control, container,
                    {CB_RESETCONTENT, CB_ADDSTRING, CB_GETCURSEL, CB_SETCURSEL, CBN_SELCHANGE}) {
  // The recorded rectangle is lengthened before createSystem, which is made with it.
  const DWORD state = createdState();
  // Made as tall as its open list at once: each later resize of a drop-down list moves its parts
  // several times over.
  rectApplied_.bottom += extraHeight(entryHeight());
  createSystem(L"COMBOBOX", 0,
               WS_CHILD | WS_TABSTOP | WS_VSCROLL | WS_CLIPSIBLINGS | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                   CBS_HASSTRINGS | state,
               container.hwnd(), NextId(), rectApplied_);
}

// The open list's height: with 16-pixel entries, VisibleEntries × 16 pixels plus 2 for its frame.
int ComboBoxView::extraHeight(int entryHeight) const { return entryHeight * VisibleEntries + 2; }

// Index -1 sets the closed field's height: the entry height or the model's height less 6,
// whichever is larger. A 24-pixel control with 16-pixel entries gets an 18-pixel field.
void ComboBoxView::applyEntryHeight(int entryHeight) {
  const RECT r = rect();
  const int field = std::max(entryHeight, static_cast<int>(r.bottom - r.top) - 6);
  SendMessageW(hwnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
  SendMessageW(hwnd(), CB_SETITEMHEIGHT, 0, entryHeight);
  InvalidateRect(hwnd(), nullptr, TRUE);
}

// The list is never narrower than the closed control; the padding is 8 pixels at 96 dpi, scaled,
// plus a scroll bar's width at the view's dpi.
void ComboBoxView::fitEntries() {
  // The open list is as wide as its widest entry, so that no entry is cut.
  HDC dc = GetDC(hwnd());
  HGDIOBJ old = SelectObject(dc, view_.font(control_.font));
  int widest = 0;
  for (const std::string& e : list_.items) {
    const std::wstring text = view_.shownText(e, control_.textIsAnsi);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    widest = std::max(widest, static_cast<int>(size.cx));
  }
  SelectObject(dc, old);
  ReleaseDC(hwnd(), dc);
  const int padding =
      MulDiv(8, static_cast<int>(view_.dpi()), 96) + GetSystemMetricsForDpi(SM_CXVSCROLL, view_.dpi());
  const RECT r = rect();
  SendMessageW(hwnd(), CB_SETDROPPEDWIDTH,
               static_cast<WPARAM>(std::max<int>(r.right - r.left, widest + padding)), 0);
}

bool ComboBoxView::picking() const {
  // An open list is a pick under way.
  return EntryListView::picking() || SendMessageW(hwnd(), CB_GETDROPPEDSTATE, 0, 0);
}

// This reaches the drop-down list's own window procedure rather than its container's onNotify.
LRESULT ComboBoxView::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
  // The open list asks the drop-down list itself for its colours.
  if (msg == WM_CTLCOLORLISTBOX) {
    HDC dc = reinterpret_cast<HDC>(wp);
    SetTextColor(dc, ToColour(control_.fore));
    SetBkColor(dc, ToColour(control_.back));
    return reinterpret_cast<LRESULT>(view_.brush(ToColour(control_.back)));
  }
  return EntryListView::onMessage(msg, wp, lp);
}

// ---------------------------------------------------------------------------------------------
// TextBoxView

TextBoxView::TextBoxView(View& view, TextControl& control, Container& container)
    : WindowedView(view, control, container), text_(control) {
  const DWORD state = createdState();
  // ES_AUTOHSCROLL lets the text run past the right edge rather than stopping at it.
  createSystem(L"EDIT", WS_EX_CLIENTEDGE, WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS | ES_AUTOHSCROLL | state,
               container.hwnd(), NextId(), rectApplied_);
}

void TextBoxView::sync(bool force) {
  // A new font resets the box's margins.
  if (syncCommon(force) && text_.textInset > 0) {
    const int margin = std::max(0, static_cast<int>(std::lround(text_.textInset / view_.twipsPerPixel())) -
                                       GetSystemMetricsForDpi(SM_CXEDGE, view_.dpi()));
    SendMessageW(hwnd(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
  }
  // While the user's own edit is still on its way to the model, the window is ahead of it.
  if (view_.pendingEdits > 0) return;
  const std::wstring shown = view_.shownText(text_.text(), control_.textIsAnsi);
  const int length = GetWindowTextLengthW(hwnd());
  std::wstring current(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(hwnd(), current.data(), length + 1);
  current.resize(static_cast<std::size_t>(length));
  // Replacing the text only when it differs keeps the caret still. The old selection is clamped to
  // the new length: 5..8 becomes 5..6 for a six-character text.
  if (current != shown) {
    DWORD start = 0, end = 0;
    SendMessageW(hwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // applying_ marks the EN_CHANGE this sends as the program's own, so onNotify does not forward
    // it.
    applying_ = true;
    SetWindowTextW(hwnd(), shown.c_str());
    applying_ = false;
    const auto cap = static_cast<DWORD>(shown.size());
    SendMessageW(hwnd(), EM_SETSEL, std::min(start, cap), std::min(end, cap));
  }
  // shown_ is what the window shows and the model agrees with; onNotify compares typing against
  // it.
  shown_ = shown;
}

bool TextBoxView::onNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_COMMAND: {
      if (HIWORD(wp) != EN_CHANGE) return false;
      result = 0;
      // The program's own text, or a keystroke the limit refused (Wine reports both), is no edit.
      if (applying_) return true;
      const int length = GetWindowTextLengthW(hwnd());
      std::wstring typed(static_cast<std::size_t>(length) + 1, L'\0');
      GetWindowTextW(hwnd(), typed.data(), length + 1);
      typed.resize(static_cast<std::size_t>(length));
      // Text the same as before is no edit.
      if (typed == shown_) return true;
      int cursor = 0;
      // The control decides what part of the typing it keeps and where the caret goes; the
      // conversions take the text between the window's wide characters and the control's narrow
      // ones.
      const std::wstring accepted = Widen(text_.typedText(Narrow(shown_), Narrow(typed), &cursor));
      if (accepted != typed) {
        // Typing past the limit: what did not fit goes again at once.
        applying_ = true;
        SetWindowTextW(hwnd(), accepted.c_str());
        applying_ = false;
        SendMessageW(hwnd(), EM_SETSEL, static_cast<WPARAM>(cursor), static_cast<LPARAM>(cursor));
        // Where the control refused the whole keystroke, nothing reaches the model.
        if (accepted == shown_) return true;
        typed = accepted;
      }
      shown_ = typed;
      std::string value = view_.storedText(typed, control_.textIsAnsi);
      // Until the forwarded edit runs, sync leaves the window's text alone; the action holds
      // pointers to the view and the control, not copies.
      ++view_.pendingEdits;
      view_.forward([v = &view_, t = &text_, value = std::move(value)] {
        --v->pendingEdits;
        t->type(value);
      });
      return true;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wp);
      // A locked box reports itself as static.
      const bool locked = msg == WM_CTLCOLORSTATIC;
      const COLORREF back = ToColour(locked ? LockedBoxBack(control_.back) : control_.back);
      SetBkColor(dc, back);
      SetTextColor(dc, ToColour(locked ? LockedText : control_.fore));
      result = reinterpret_cast<LRESULT>(view_.brush(back));
      (void)lp;
      return true;
    }
    default: return false;
  }
}

// ---------------------------------------------------------------------------------------------
// FrameView

FrameView::FrameView(View& view, Control& control, Container& container)
    : ControlView(view, control, container), Container(view) {
  // A control parent: the keyboard's Tab walks into the panel's buttons. Made where and as it is
  // shown, as the other windows are.
  rectApplied_ = rect();
  // Only visibility is tracked: a frame is never locked, so its style has no WS_DISABLED.
  visibleApplied_ = control.visible;
  create(WS_EX_CONTROLPARENT,
         WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (control.visible ? WS_VISIBLE : 0), container.hwnd(),
         rectApplied_);
}

// Only the rectangle, look and visibility are synced; a frame has no font, tooltip or lock.
void FrameView::sync(bool force) {
  const Control& c = control_;
  const RECT r = rect();
  if (force || !EqualRect(&r, &rectApplied_)) {
    MoveWindow(hwnd(), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    rectApplied_ = r;
  }
  if (!first_ && (!(c.back == backApplied_) || !(c.borderColour == borderApplied_) ||
                  c.borderWidth != borderWidthApplied_)) {
    // Children are invalidated with it, since they lie on the frame's background.
    RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
  backApplied_ = c.back;
  borderApplied_ = c.borderColour;
  borderWidthApplied_ = c.borderWidth;
  if (c.visible != visibleApplied_) {
    if (!c.visible) view_.releaseFocus(hwnd());
    ShowWindow(hwnd(), c.visible ? SW_SHOWNA : SW_HIDE);
    visibleApplied_ = c.visible;
  }
  first_ = false;
}

// The fill covers only the part to be painted, while the outline is laid out on the whole client
// area so that it stays in place.
void FrameView::paintBackground(HDC dc, const RECT& dirty) {
  FillRect(dc, &dirty, ControlView::view_.brush(ToColour(control_.back)));
  if (control_.borderWidth > 0) {
    RECT all;
    GetClientRect(hwnd(), &all);
    Outline(dc, all, control_.borderWidth, ControlView::view_.brush(ToColour(control_.borderColour)));
  }
}

// The arrow when the model asks for the default cursor.
HCURSOR FrameView::bareCursor() {
  return CursorFor(control_.cursor, ControlView::view_.dpi(), LoadCursorW(nullptr, IDC_ARROW));
}

// ---------------------------------------------------------------------------------------------
// PaintedView

bool PaintedView::Look::operator==(const Look& o) const {
  // dpi is part of the look, so a dpi change repaints the control even where nothing in the model
  // changed.
  return EqualRect(&rect, &o.rect) && visible == o.visible && caption == o.caption && fore == o.fore &&
         back == o.back && border == o.border && fill == o.fill && borderWidth == o.borderWidth &&
         align == o.align && font == o.font && picture == o.picture && dpi == o.dpi;
}

// A snapshot of everything that affects the drawing, compared with the last one to decide on a
// repaint.
PaintedView::Look PaintedView::look() const {
  const Control& c = control_;
  Look l;
  l.rect = rect();
  l.visible = c.visible;
  l.caption = caption();
  l.fore = c.fore;
  l.back = c.back;
  l.border = c.borderColour;
  l.borderWidth = c.borderWidth;
  l.fill = control_.fillsBack();
  l.align = c.align;
  l.font = c.font;
  l.picture = c.picture;
  l.dpi = view_.dpi();
  return l;
}

// Both the old and the new rectangle are repainted, so that a move leaves no trace: moving from
// {0,0,50,20} to {10,0,60,20} repaints both areas.
void PaintedView::sync(bool force) {
  const Look now = look();
  if (force || first_ || !(now == applied_)) {
    HWND host = container_.hwnd();
    // Children too: a picture box draws what lies behind it.
    if (applied_.visible) RedrawWindow(host, &applied_.rect, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    if (now.visible) RedrawWindow(host, &now.rect, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    applied_ = now;
  }
  // A hidden control's tip covers an empty rectangle.
  const RECT tipRect = control_.visible ? now.rect : RECT{};
  if (force || first_ || control_.tooltip != tipApplied_ || !EqualRect(&tipRect, &tipRect_)) {
    // The first sync of a control with no tip skips the call; after that every change goes
    // through, an empty tip included.
    if (!control_.tooltip.empty() || !first_) {
      view_.setTip(container_.hwnd(), reinterpret_cast<UINT_PTR>(this), false, control_.tooltip, tipRect);
    }
    tipApplied_ = control_.tooltip;
    tipRect_ = tipRect;
  }
  first_ = false;
}

// Painted in layers: fill, picture, caption, then the outline over them all.
void PaintedView::draw(HDC dc, const RECT& r) {
  const Control& c = control_;
  if (applied_.fill) FillRect(dc, &r, view_.brush(ToColour(c.back)));
  DrawPicture(dc, c.picture, r);
  if (!caption().empty()) {
    const std::wstring text = view_.shownText(c.caption, c.textIsAnsi);
    HGDIOBJ oldFont = SelectObject(dc, view_.font(c.font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ToColour(c.fore));
    RECT t = r;
    DrawTextW(dc, text.c_str(), -1, &t,
              DT_WORDBREAK | DT_NOPREFIX | DT_TOP | (c.align == Align::Center ? DT_CENTER : DT_LEFT));
    SelectObject(dc, oldFont);
  }
  if (c.borderWidth > 0) Outline(dc, r, c.borderWidth, view_.brush(ToColour(c.borderColour)));
}

// ---------------------------------------------------------------------------------------------
// PictureView

void PictureView::draw(HDC dc, const RECT& r) {
  // Its fill and its picture, as its window drew them when it had one: no outline.
  if (control_.fillsBack()) FillRect(dc, &r, view_.brush(ToColour(control_.back)));
  DrawPicture(dc, control_.picture, r);
}

// ---------------------------------------------------------------------------------------------
// TimerView

void TimerView::sync(bool force) {
  // A running timer is set again when forced or when its interval changed; a zero or negative
  // interval runs at 1 ms. Setting a timer with an id that is already running replaces it.
  const bool run = timer_.enabled;
  if (run && (!running_ || force || timer_.intervalMs != intervalApplied_)) {
    SetTimer(view_.hwnd(), id_, static_cast<UINT>(std::max(1, timer_.intervalMs)), nullptr);
    intervalApplied_ = timer_.intervalMs;
  } else if (!run && running_) {
    KillTimer(view_.hwnd(), id_);
  }
  running_ = run;
}

}  // namespace ks::views::win32
