/*
 * Keeps a process-wide map from each window handle to its Window object, filled by attach() and
 * emptied by detach(). Framework-class windows are attached at WM_NCCREATE through the `this`
 * passed to CreateWindowExW. System-class windows are attached just after creation and then
 * subclassed. Both window procedures look up the object and route every message through
 * dispatch(), which relays mouse messages to a tooltip and then calls onMessage(). onMessage()
 * first hands child notifications back to the child's own object, then maps painting, presses,
 * releases and cursor queries to virtual members, and gives everything else to the default or
 * class procedure.
 */
#include "views/win32/window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <unordered_map>

namespace ks::views::win32 {
namespace {

constexpr wchar_t ClassName[] = L"KitsmithWindow";

// Every framework window of the process by its handle. The window procedures and the reflection of
// notifications look their object up here, in the process's own memory.
std::unordered_map<HWND, Window*>& Windows() {
  // A function-local static, so the map is built on first use, whichever window procedure asks
  // first.
  static std::unordered_map<HWND, Window*> windows;
  return windows;
}

// The messages relayed to a tooltip; the framework class asks for no double-clicks, so none are
// listed.
bool IsMouseMessage(UINT msg) {
  switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return true;
    default: return false;
  }
}

// Registers once per process, with the procedure of the first call.
void RegisterFrameworkClass(WNDPROC proc) {
  static bool done = false;
  if (done) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = ClassName;
  // No CS_DBLCLKS: a quick second click is a second click, not a double-click.
  RegisterClassExW(&wc);
  done = true;
}

// 0 for the left button, 1 for the right; callers pass only press and release messages, so 2 is
// the middle button.
int ButtonOf(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return 1;
    default: return 2;
  }
}

}  // namespace

// Detaching before DestroyWindow means the lookup finds nothing, so a framework window's final
// messages fall through to DefWindowProcW rather than into this object.
Window::~Window() {
  if (hwnd_) {
    HWND hwnd = hwnd_;
    // This object is half gone: the window's last messages go to its class alone.
    if (system_) SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(systemProc_));
    detach();
    DestroyWindow(hwnd);
  }
}

// Returns nullptr for a null handle, for another process's window, and for a window already
// detached.
Window* Window::fromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  const auto it = Windows().find(hwnd);
  return it == Windows().end() ? nullptr : it->second;
}

// Numbers windows in the order they are attached, starting at 1.
void Window::attach(HWND hwnd) {
  static unsigned long long made = 0;
  madeOrder_ = ++made;
  hwnd_ = hwnd;
  Windows()[hwnd] = this;
}

void Window::detach() {
  Windows().erase(hwnd_);
  hwnd_ = nullptr;
}

bool Window::create(DWORD exStyle, DWORD style, HWND parent, const RECT& at, const wchar_t* title) {
  RegisterFrameworkClass(frameworkProc);
  // `this` travels as the creation parameter, so frameworkProc can attach the object before
  // WM_CREATE and the other creation messages arrive.
  const HWND hwnd = CreateWindowExW(exStyle, ClassName, title, style, at.left, at.top, at.right - at.left,
                                    at.bottom - at.top, parent, nullptr, GetModuleHandleW(nullptr), this);
  return hwnd != nullptr;
}

// Messages sent during CreateWindowExW go to the class procedure alone, since the object is
// attached only afterwards; `id` becomes the control id.
bool Window::createSystem(const wchar_t* className, DWORD exStyle, DWORD style, HWND parent, UINT id,
                          const RECT& at) {
  const HWND hwnd = CreateWindowExW(
      exStyle, className, L"", style, at.left, at.top, at.right - at.left, at.bottom - at.top, parent,
      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  if (!hwnd) return false;
  system_ = true;
  attach(hwnd);
  // Subclassed by hand: the window procedure replaced, the class's called for the rest.
  systemProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::subclassProc)));
  return true;
}

LRESULT CALLBACK Window::frameworkProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE)
    static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams)->attach(hwnd);
  // Any message arriving before WM_NCCREATE finds no object and goes to DefWindowProcW.
  Window* self = fromHandle(hwnd);
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    self->detach();
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  return self->dispatch(msg, wp, lp);
}

LRESULT CALLBACK Window::subclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* self = fromHandle(hwnd);
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    // The class procedure still gets WM_NCDESTROY, so it can free its own state after the object
    // has let go of the handle.
    const WNDPROC proc = self->systemProc_;
    self->detach();
    return CallWindowProcW(proc, hwnd, msg, wp, lp);
  }
  return self->dispatch(msg, wp, lp);
}

LRESULT Window::dispatch(UINT msg, WPARAM wp, LPARAM lp) {
  if (tooltip_ && IsMouseMessage(msg)) {
    // The tooltip receives a copy of the message as if from this window, before the window itself
    // handles it.
    MSG relayed{hwnd_, msg, wp, lp, 0, {}};
    SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
  }
  return onMessage(msg, wp, lp);
}

LRESULT Window::defaultProc(UINT msg, WPARAM wp, LPARAM lp) {
  return system_ ? CallWindowProcW(systemProc_, hwnd_, msg, wp, lp) : DefWindowProcW(hwnd_, msg, wp, lp);
}

// A child sends these notifications to its parent, with its handle in `lp` or in the
// DRAWITEMSTRUCT. Returns false when the sender is not a framework window, is this window, or does
// not handle it; the parent then goes on with the message itself.
bool Window::reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  HWND child = nullptr;
  switch (msg) {
    case WM_COMMAND: child = reinterpret_cast<HWND>(lp); break;
    case WM_DRAWITEM: child = reinterpret_cast<DRAWITEMSTRUCT*>(lp)->hwndItem; break;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: child = reinterpret_cast<HWND>(lp); break;
    default: return false;
  }
  Window* target = fromHandle(child);
  return target && target != this && target->onNotify(msg, wp, lp, result);
}

void Window::paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  const RECT dirty = ps.rcPaint;
  const int w = dirty.right - dirty.left, h = dirty.bottom - dirty.top;
  if (w > 0 && h > 0) {
    // Drawn off screen first, so that layered pictures never flicker; in bands of rows, so that the
    // buffer is a strip of the window rather than a second copy of all of it.
    constexpr int KBand = 64;
    // For a 300x150 dirty area, bandHeight is 64: bands start 0, 64 and 128 rows down, and the
    // last is 22 rows high. A single 300x64 bitmap is reused for all three.
    const int bandHeight = (std::min)(h, KBand);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, w, bandHeight);
    HGDIOBJ old = SelectObject(mem, bmp);
    for (int top = dirty.top; top < dirty.bottom; top += bandHeight) {
      const RECT band{dirty.left, top, dirty.right,
                      (std::min)(top + bandHeight, static_cast<int>(dirty.bottom))};
      // Shifting the viewport lets onPaint draw in client coordinates; resetting it before BitBlt
      // makes the bitmap's top-left corner the blit's source.
      SetViewportOrgEx(mem, -band.left, -band.top, nullptr);
      onPaint(mem, band);
      SetViewportOrgEx(mem, 0, 0, nullptr);
      BitBlt(dc, band.left, band.top, w, band.bottom - band.top, mem, 0, 0, SRCCOPY);
    }
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
  }
  // EndPaint is also reached for an empty dirty area, so the update region is always validated.
  EndPaint(hwnd_, &ps);
}

LRESULT Window::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (reflect(msg, wp, lp, result)) return result;
  // `pt` has meaning only for the mouse messages below.
  const POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  switch (msg) {
    case WM_PAINT:
      if (system_) break;
      paint();
      return 0;
    case WM_ERASEBKGND:
      if (system_) break;
      return 1;  // onPaint covers every pixel
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (onMouseDown(ButtonOf(msg), pt)) return 0;
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if (onMouseUp(ButtonOf(msg), pt)) return 0;
      break;
    case WM_SETCURSOR:
      // Only over this window's own client area; over a child or the frame, the default handling
      // picks the cursor.
      if (reinterpret_cast<HWND>(wp) == hwnd_ && LOWORD(lp) == HTCLIENT) {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(hwnd_, &p);
        if (HCURSOR c = cursorAt(p)) {
          SetCursor(c);
          return TRUE;
        }
      }
      break;
    default: break;
  }
  return defaultProc(msg, wp, lp);
}

}  // namespace ks::views::win32
