#include "views/win32/view.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "views/win32/control_views.h"
#include "views/win32/pictures.h"
#include "views/win32/system_dll.h"
#include "views/win32/text.h"

namespace ks::views::win32 {
namespace {

constexpr UINT ForwardMessage = WM_APP + 1;
constexpr UINT_PTR FirstTimerId = 100;
// Fires once the window is shown and the first paint is on the screen.
constexpr UINT_PTR FinishStartTimerId = 1;
constexpr wchar_t NameProp[] = L"Kitsmith.Control";

bool Intersects(const RECT& a, const RECT& b) {
  RECT out;
  return IntersectRect(&out, &a, &b) != FALSE;
}

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// Brings sibling windows from the order `now` into the order `want` (both back to front) with as
// few moves as can do it: the longest run of windows already in the wanted order stays, and each
// other window goes directly behind the one that must be in front of it. Every move is a round trip
// to the Wine server and repaints; opening a palette used to move all forty windows.
void Restack(const std::vector<HWND>& now, const std::vector<HWND>& want) {
  std::map<HWND, std::size_t> place;
  for (std::size_t i = 0; i < now.size(); ++i) place[now[i]] = i;
  // The longest subsequence of `want` whose places in `now` increase (patience sorting).
  std::vector<std::size_t> tails, before(want.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    const auto found = place.find(want[i]);
    if (found == place.end()) continue;
    const auto at = std::lower_bound(tails.begin(), tails.end(), found->second,
                                     [&](std::size_t t, std::size_t p) { return place[want[t]] < p; });
    if (at != tails.begin()) before[i] = *(at - 1);
    if (at == tails.end()) {
      tails.push_back(i);
    } else {
      *at = i;
    }
  }
  std::vector<bool> stays(want.size(), false);
  for (std::size_t i = tails.empty() ? want.size() : tails.back(); i < want.size(); i = before[i])
    stays[i] = true;
  for (std::size_t i = want.size(); i-- > 0;) {
    if (stays[i]) continue;
    const HWND front = i + 1 < want.size() ? want[i + 1] : HWND_TOP;
    SetWindowPos(want[i], front, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

// Marks a window with its control's name, so that a test can find it from outside.
void TagWithControlName(HWND hwnd, const std::string& name) {
  const ATOM atom = GlobalAddAtomW(Widen(name).c_str());
  SetPropW(hwnd, NameProp, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(atom)));
}

}  // namespace

COLORREF ToColour(Rgb c) { return RGB(c.r, c.g, c.b); }

void DrawPicture(HDC dc, Pic pic, const RECT& r) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (pic == Pic::None || w <= 0 || h <= 0) return;
  HBITMAP bmp = PictureBitmap(pic, w, h);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bmp);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(dc, r.left, r.top, w, h, mem, 0, 0, w, h, blend);
  SelectObject(mem, old);
  DeleteDC(mem);
}

RECT ControlView::rect() const {
  return view_.toPixels(control_.left, control_.top, control_.width, control_.height);
}

// ---------------------------------------------------------------------------------------------
// Container

void Container::paintScene(HDC dc, const RECT& dirty) {
  paintBackground(dc, dirty);
  const std::vector<ControlView*>& order = order_.empty() ? children_ : order_;
  for (ControlView* child : order) {
    if (!child->control().visible) continue;
    const RECT r = child->rect();
    if (Intersects(r, dirty)) child->draw(dc, r);
  }
}

ControlView* Container::paintedAt(POINT pt) const {
  const std::vector<ControlView*>& order = order_.empty() ? children_ : order_;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    ControlView* child = *it;
    if (child->window() || !child->takesMouse() || !child->control().visible) continue;
    const RECT r = child->rect();
    if (PtInRect(&r, pt)) return child;
  }
  return nullptr;
}

void Container::arrange() {
  restack();
  cut();
}

void Container::restack() {
  std::vector<ControlView*> order = children_;
  std::stable_sort(order.begin(), order.end(), [](const ControlView* a, const ControlView* b) {
    return a->control().z < b->control().z;
  });
  if (order != order_) {
    order_ = order;
    if (hwnd()) RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
  if (!stackKnown_) {
    // The system puts each new child window behind its older siblings, as a dialog's controls:
    // back to front, the windows are in the reverse of the order they were made in.
    for (ControlView* child : children_) {
      if (child->window()) stackApplied_.push_back(child->window());
    }
    std::sort(stackApplied_.begin(), stackApplied_.end(), [](HWND a, HWND b) {
      return Window::fromHandle(a)->madeOrder() > Window::fromHandle(b)->madeOrder();
    });
    stackKnown_ = true;
  }
  std::vector<HWND> stack;
  for (ControlView* child : order_) {
    if (child->window()) stack.push_back(child->window());
  }
  if (stack != stackApplied_) {
    Restack(stackApplied_, stack);
    stackApplied_ = stack;
  }
}

void Container::cut() {
  // A painted control in front of a child window must show over it: the window gives up that part.
  for (std::size_t i = 0; i < order_.size(); ++i) {
    ControlView* child = order_[i];
    HWND w = child->window();
    if (!w) continue;
    const RECT r = child->rect();
    std::vector<RECT> cuts;
    for (std::size_t j = i + 1; j < order_.size(); ++j) {
      ControlView* front = order_[j];
      if (front->window() || !front->opaque() || !front->control().visible) continue;
      RECT f = front->rect(), cut;
      if (IntersectRect(&cut, &f, &r)) {
        OffsetRect(&cut, -r.left, -r.top);
        cuts.push_back(cut);
      }
    }
    auto applied = cutsApplied_.find(w);
    const bool same = applied != cutsApplied_.end() && applied->second.size() == cuts.size() &&
                      std::equal(cuts.begin(), cuts.end(), applied->second.begin(), SameRect);
    if (same || (applied == cutsApplied_.end() && cuts.empty())) continue;
    if (cuts.empty()) {
      SetWindowRgn(w, nullptr, TRUE);
    } else {
      HRGN region = CreateRectRgn(0, 0, r.right - r.left, r.bottom - r.top);
      for (const RECT& c : cuts) {
        HRGN hole = CreateRectRgnIndirect(&c);
        CombineRgn(region, region, hole, RGN_DIFF);
        DeleteObject(hole);
      }
      SetWindowRgn(w, region, TRUE);  // the system owns the region now
    }
    cutsApplied_[w] = cuts;
  }
}

bool Container::onMouseDown(int button, POINT pt) {
  if (ControlView* hit = paintedAt(pt)) {
    if (button == 0) {
      pressed_ = hit;
      SetCapture(hwnd());
    }
    return true;
  }
  return onBarePress(button);
}

bool Container::onMouseUp(int button, POINT pt) {
  if (button != 0 || !pressed_) return false;
  ControlView* pressed = pressed_;
  pressed_ = nullptr;
  ReleaseCapture();
  const RECT r = pressed->rect();
  if (PtInRect(&r, pt)) top_.forward([c = &pressed->control()] { c->click(); });
  return true;
}

HCURSOR Container::cursorAt(POINT pt) {
  ControlView* hit = paintedAt(pt);
  if (!hit) return bareCursor();
  switch (hit->control().cursor) {
    case Cursor::Hand: return PickCursor(top_.dpi());
    case Cursor::SizeAll: return LoadCursorW(nullptr, IDC_SIZEALL);
    case Cursor::Default: break;
  }
  return LoadCursorW(nullptr, IDC_ARROW);
}

// ---------------------------------------------------------------------------------------------
// View

View::View(Form& form, const Platform& platform) : Container(*this), form_(form), platform_(platform) {
  // Made at its size, centred on the work area, at the system's scale: under Wine every later move of
  // a top-level window is dozens of round trips to the server. Where the window's own scale differs,
  // the first sync sizes it and centres it again.
  dpi_ = GetDpiForSystem();
  if (dpi_ == 0) dpi_ = 96;
  const RECT area = toPixels(0, 0, form_.width, form_.height);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const LONG x = work.left + (work.right - work.left - area.right) / 2;
  const LONG y = work.top + (work.bottom - work.top - area.bottom) / 2;
  // WS_EX_ACCEPTFILES is what DragAcceptFiles sets, without loading the shell at every start.
  create(WS_EX_APPWINDOW | WS_EX_ACCEPTFILES, WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX,
         nullptr, RECT{x, y, x + area.right, y + area.bottom});
  const UINT dpi = GetDpiForWindow(hwnd());
  if (dpi == 0 || dpi == dpi_) {
    sizeApplied_ = SIZE{area.right, area.bottom};
    centred_ = true;
  } else {
    dpi_ = dpi;
  }
  // The editor sizes the notice panel to its message with the metrics the text is drawn with.
  form_.measureText = [this](const std::string& utf8, const Font& f) {
    HDC dc = GetDC(hwnd());
    HGDIOBJ old = SelectObject(dc, font(f));
    const std::wstring text = Widen(utf8);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(hwnd(), dc);
    const double twipsPerPixel = 1440.0 / dpi_;
    return TextSize{size.cx * twipsPerPixel, (metrics.tmHeight + metrics.tmExternalLeading) * twipsPerPixel};
  };
  build();
  sync();
}

View::~View() {
  form_.measureText = nullptr;
  views_.clear();
  for (auto& [key, f] : fonts_) DeleteObject(f);
  for (auto& [key, b] : brushes_) DeleteObject(b);
}

RECT View::toPixels(double left, double top, double width, double height) const {
  // Rounding both edges keeps neighbouring controls flush.
  const double scale = dpi_ / 1440.0;
  RECT r;
  r.left = static_cast<LONG>(std::lround(left * scale));
  r.top = static_cast<LONG>(std::lround(top * scale));
  r.right = static_cast<LONG>(std::lround((left + width) * scale));
  r.bottom = static_cast<LONG>(std::lround((top + height) * scale));
  return r;
}

HFONT View::font(const Font& f) {
  const auto key = std::make_tuple(f.family, static_cast<int>(std::lround(f.points * 100)), f.bold, f.italic,
                                   f.underline, dpi_);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const int height = -static_cast<int>(std::lround(f.points * dpi_ / 72.0));
  HFONT font = CreateFontW(height, 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, f.italic, f.underline, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                           VARIABLE_PITCH | FF_SWISS, Widen(f.family).c_str());
  fonts_[key] = font;
  return font;
}

HBRUSH View::brush(COLORREF colour) {
  auto it = brushes_.find(colour);
  if (it != brushes_.end()) return it->second;
  HBRUSH b = CreateSolidBrush(colour);
  brushes_[colour] = b;
  return b;
}

std::wstring View::shownText(const std::string& text, bool isAnsi) const {
  return Widen(isAnsi ? platform_.fromAnsiCodePage(text) : text);
}

std::string View::storedText(const std::wstring& typed, bool isAnsi) const {
  return isAnsi ? platform_.toAnsiCodePage(Narrow(typed)) : Narrow(typed);
}

void View::setTip(HWND owner, UINT_PTR id, bool isWindow, const std::string& text, const RECT& r) {
  if (!tooltip_) {
    for (Tip& tip : earlyTips_) {
      if (tip.owner == owner && tip.id == id && tip.isWindow == isWindow) {
        tip.text = text;
        tip.rect = r;
        return;
      }
    }
    earlyTips_.push_back(Tip{owner, id, isWindow, text, r});
    return;
  }
  std::wstring wide = Widen(text);
  TOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  ti.hwnd = isWindow ? hwnd() : owner;
  ti.uId = isWindow ? reinterpret_cast<UINT_PTR>(owner) : id;
  // No TTF_SUBCLASS: the windows hand their mouse messages to the tooltip themselves.
  ti.uFlags = isWindow ? TTF_IDISHWND : 0;
  ti.rect = r;
  // The query copies the tool's present text, unbounded, into lpszText: a buffer that holds the
  // longest text ever given, never the new text (a shorter new text overran it and broke the heap).
  longestTip_ = std::max(longestTip_, wide.size());
  std::wstring present(std::max<std::size_t>(1024, longestTip_ + 1), L'\0');
  ti.lpszText = present.data();
  if (!SendMessageW(tooltip_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti))) {
    ti.lpszText = wide.data();
    ti.rect = r;
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    return;
  }
  ti.lpszText = wide.data();
  SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  if (!isWindow) {
    ti.rect = r;
    SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
  }
}

void View::build() {
  // The windows are made last control first. The system puts each new child window behind those
  // made before it, so the stack comes out as the controls' order wants it and the first arrange()
  // has next to nothing to move. A frame is made before its controls, wherever it stands.
  const std::vector<Control*> controls = form_.controls();
  std::map<const Control*, std::unique_ptr<ControlView>> made;
  std::map<const Control*, Container*> containers, containerOf;
  UINT_PTR timerId = FirstTimerId;
  std::function<void(Control*)> make = [&](Control* c) {
    if (made.count(c)) return;
    Container* container = this;
    if (c->parent) {
      if (c->parent->kind() == Kind::Frame) make(c->parent);
      auto it = containers.find(c->parent);
      if (it != containers.end()) container = it->second;
    }
    containerOf[c] = container;
    std::unique_ptr<ControlView> v;
    switch (c->kind()) {
      case Kind::Button: v = std::make_unique<ButtonView>(*this, *c, *container); break;
      case Kind::ListBox:
        v = std::make_unique<ListBoxView>(*this, static_cast<ListControl&>(*c), *container);
        break;
      case Kind::ComboBox:
        v = std::make_unique<ComboBoxView>(*this, static_cast<ListControl&>(*c), *container);
        break;
      case Kind::TextBox:
        v = std::make_unique<TextBoxView>(*this, static_cast<TextControl&>(*c), *container);
        break;
      case Kind::Picture: v = std::make_unique<PictureView>(*this, *c, *container); break;
      case Kind::Frame: {
        auto frame = std::make_unique<FrameView>(*this, *c, *container);
        containers[c] = frame.get();
        v = std::move(frame);
        break;
      }
      case Kind::Label: v = std::make_unique<LabelView>(*this, *c, *container); break;
      case Kind::Image: v = std::make_unique<ImageView>(*this, *c, *container); break;
      case Kind::Shape: v = std::make_unique<ShapeView>(*this, *c, *container); break;
      case Kind::Timer:
        v = std::make_unique<TimerView>(*this, static_cast<TimerControl&>(*c), *container, timerId++);
        break;
    }
    made[c] = std::move(v);
  };
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) make(*it);
  // Kept, synced and painted in the controls' own order.
  for (Control* c : controls) {
    std::unique_ptr<ControlView>& v = made[c];
    if (HWND w = v->window()) TagWithControlName(w, c->name());
    if (c->kind() != Kind::Timer) containerOf[c]->adopt(v.get());
    views_.push_back(std::move(v));
  }
}

HWND View::defaultButtonWindow() const {
  const Control* button = form_.liveDefaultButton();
  if (!button) return nullptr;
  for (const auto& v : views_) {
    if (&v->control() == button) return v->window();
  }
  return nullptr;
}

void View::releaseFocus(HWND window) {
  HWND focus = GetFocus();
  // Never let the system pass the keyboard on to the next control (the name box, with its text
  // selected, would take a stray key as a new name).
  if (focus && (focus == window || IsChild(window, focus))) SetFocus(hwnd());
}

void View::forward(std::function<void()> action) {
  pending_.push_back(std::move(action));
  PostMessageW(hwnd(), ForwardMessage, 0, 0);
}

bool View::preTranslate(const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  if (msg.hwnd != hwnd() && GetAncestor(msg.hwnd, GA_ROOT) != hwnd()) return false;
  // Undo, redo and Escape wherever the keyboard is in the window, the name box included: the keys
  // belong to the favourites and to the open question, not to the control (the edit control's own
  // undo never sees them).
  const bool ctrl = GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  if (ctrl && msg.wParam == 'Z' && !shift) {
    forward([this] {
      if (form_.onUndo) form_.onUndo();
    });
    return true;
  }
  if (ctrl && ((msg.wParam == 'Y' && !shift) || (msg.wParam == 'Z' && shift))) {
    forward([this] {
      if (form_.onRedo) form_.onRedo();
    });
    return true;
  }
  if (msg.wParam == VK_ESCAPE && !ctrl && !shift) {
    Control* button = form_.liveCancelButton();
    if (!button) return false;
    forward([button] { button->click(); });
    return true;
  }
  if (msg.wParam != VK_RETURN && msg.wParam != VK_TAB) return false;
  if (msg.wParam == VK_TAB) {
    // Tab walks the controls that take the keyboard, into open panels too.
    const bool back = GetKeyState(VK_SHIFT) < 0;
    HWND from = msg.hwnd == hwnd() ? nullptr : msg.hwnd;
    if (HWND next = GetNextDlgTabItem(hwnd(), from, back)) SetFocus(next);
    return true;
  }
  auto* focused = dynamic_cast<ButtonView*>(Window::fromHandle(msg.hwnd));
  Control* target = form_.returnButton(focused ? &focused->control() : nullptr);
  if (!target) return false;
  forward([target] { target->click(); });
  return true;
}

void View::startMove() {
  ReleaseCapture();
  SendMessageW(hwnd(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void View::applyWindow(bool force) {
  const RECT size = toPixels(0, 0, form_.width, form_.height);
  const SIZE want{size.right, size.bottom};
  if (force || want.cx != sizeApplied_.cx || want.cy != sizeApplied_.cy) {
    SetWindowPos(hwnd(), nullptr, 0, 0, want.cx, want.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    sizeApplied_ = want;
  }
  if (force || form_.caption != captionApplied_) {
    SetWindowTextW(hwnd(), Widen(form_.caption).c_str());
    captionApplied_ = form_.caption;
  }
  applyIcons(force);
  if (windowApplied_ && !force && (form_.background != backgroundApplied_ || !(form_.back == backApplied_))) {
    RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
  backgroundApplied_ = form_.background;
  backApplied_ = form_.back;
  windowApplied_ = true;
}

void View::sync() {
  const bool force = forceAll_;
  forceAll_ = false;
  applyWindow(force);
  // Restacked before the views show what opens: a window moved while hidden is moved alone, one
  // moved while shown repaints what it passes over, many round trips to the Wine server more.
  restack();
  for (auto& v : views_) {
    if (auto* frame = dynamic_cast<FrameView*>(v.get())) frame->restack();
  }
  for (auto& v : views_) v->sync(force);
  arrange();
  for (auto& v : views_) {
    if (auto* frame = dynamic_cast<FrameView*>(v.get())) frame->arrange();
  }
  if (form_.shown && !IsWindowVisible(hwnd())) {
    if (!centred_) {
      RECT work;
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
      const int x = work.left + (work.right - work.left - sizeApplied_.cx) / 2;
      const int y = work.top + (work.bottom - work.top - sizeApplied_.cy) / 2;
      SetWindowPos(hwnd(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      centred_ = true;
    }
    ShowWindow(hwnd(), SW_SHOW);
    SetForegroundWindow(hwnd());
    // A timer's message comes only once the queue is empty, after the first paint has been shown.
    if (!startFinished_) SetTimer(hwnd(), FinishStartTimerId, 0, nullptr);
  }
  // An open panel takes the keyboard, so that its button shows its focus frame and Return works.
  if (GetActiveWindow() == hwnd()) {
    HWND focus = GetFocus();
    if (!focus || focus == hwnd()) {
      if (HWND button = defaultButtonWindow()) SetFocus(button);
    }
  }
}

void View::applyIcons(bool force) {
  // The icons wait for the first paint: made from the pictures, they were a hundred round trips to the
  // Wine server before anything showed.
  if (!startFinished_) return;
  if (force || form_.icon != iconApplied_ || iconDpi_ != dpi_) {
    HICON big = form_.icon == Pic::None ? nullptr : AppIcon(GetSystemMetricsForDpi(SM_CXICON, dpi_));
    HICON small = form_.icon == Pic::None ? nullptr : AppIcon(GetSystemMetricsForDpi(SM_CXSMICON, dpi_));
    SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    iconApplied_ = form_.icon;
    iconDpi_ = dpi_;
  }
}

void View::finishStart() {
  KillTimer(hwnd(), FinishStartTimerId);
  if (startFinished_) return;
  startFinished_ = true;
  // The tooltip is a top-level window of its own, as costly to make as the main window under Wine.
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd(), nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 600);
  relayMouseTo(tooltip_);
  for (const auto& v : views_) {
    if (Window* window = Window::fromHandle(v->window())) window->relayMouseTo(tooltip_);
  }
  std::vector<Tip> tips = std::move(earlyTips_);
  earlyTips_.clear();
  for (const Tip& tip : tips) setTip(tip.owner, tip.id, tip.isWindow, tip.text, tip.rect);
  applyIcons(true);
}

void View::relayout(UINT dpi) {
  dpi_ = dpi;
  forceAll_ = true;
  sync();
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
}

void View::paintBackground(HDC dc, const RECT& dirty) {
  FillRect(dc, &dirty, brush(ToColour(form_.back)));
  RECT all;
  GetClientRect(hwnd(), &all);
  DrawPicture(dc, form_.background, all);
}

bool View::onBarePress(int) {
  // Handled at once, not forwarded: the system's window moving takes over the press under way.
  if (form_.onBackgroundPress) form_.onBackgroundPress();
  sync();
  return true;
}

HCURSOR View::bareCursor() {
  switch (form_.cursor) {
    case Cursor::SizeAll: return LoadCursorW(nullptr, IDC_SIZEALL);
    case Cursor::Hand: return PickCursor(dpi_);
    case Cursor::Default: break;
  }
  return LoadCursorW(nullptr, IDC_ARROW);
}

LRESULT View::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case ForwardMessage: {
      if (pending_.empty()) return 0;
      std::function<void()> action = std::move(pending_.front());
      pending_.pop_front();
      action();
      sync();
      return 0;
    }
    case WM_TIMER:
      if (wp == FinishStartTimerId) {
        finishStart();
        return 0;
      }
      for (auto& v : views_) {
        auto* t = dynamic_cast<TimerView*>(v.get());
        if (t && t->id() == wp) {
          t->tick();
          sync();
          return 0;
        }
      }
      break;
    // The session ends: no question can be answered now. The end is allowed, and the work that
    // would be lost is kept where the next start offers it.
    case WM_QUERYENDSESSION: return TRUE;
    case WM_ENDSESSION:
      if (wp && form_.onTerminate) form_.onTerminate();
      return 0;
    case WM_CLOSE:
      if (form_.onCloseRequest) {
        form_.onCloseRequest();
        sync();
        return 0;
      }
      break;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lp);
      SetWindowPos(hwnd(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      relayout(HIWORD(wp));
      return 0;
    }
    case WM_DROPFILES: {
      auto drop = reinterpret_cast<HDROP>(wp);
      using QueryFile = UINT(WINAPI*)(HDROP, UINT, LPWSTR, UINT);
      using Finish = void(WINAPI*)(HDROP);
      const auto query = SystemProc<QueryFile>(L"shell32.dll", "DragQueryFileW");
      const auto finish = SystemProc<Finish>(L"shell32.dll", "DragFinish");
      std::vector<std::string> paths;
      const UINT count = query ? query(drop, 0xFFFFFFFF, nullptr, 0) : 0;
      for (UINT i = 0; i < count; ++i) {
        const UINT length = query(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        query(drop, i, path.data(), length + 1);
        path.resize(length);
        paths.push_back(Narrow(path));
      }
      if (finish) finish(drop);
      if (form_.onFilesDropped) {
        forward([this, paths = std::move(paths)] {
          if (form_.onFilesDropped) form_.onFilesDropped(paths);
        });
      }
      return 0;
    }
    default: break;
  }
  return Container::onMessage(msg, wp, lp);
}

}  // namespace ks::views::win32
