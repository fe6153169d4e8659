#include "views/win32/window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace ks::views::win32 {
namespace {

constexpr wchar_t ClassName[] = L"KitsmithWindow";
constexpr wchar_t SelfProp[] = L"Kitsmith.Window";
constexpr UINT_PTR SubclassId = 1;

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

Window::~Window() {
  if (hwnd_) {
    RemovePropW(hwnd_, SelfProp);
    if (system_) RemoveWindowSubclass(hwnd_, subclassProc, SubclassId);
    DestroyWindow(hwnd_);
  }
}

Window* Window::fromHandle(HWND hwnd) {
  return hwnd ? static_cast<Window*>(GetPropW(hwnd, SelfProp)) : nullptr;
}

bool Window::create(DWORD exStyle, DWORD style, HWND parent, const wchar_t* title) {
  RegisterFrameworkClass(frameworkProc);
  hwnd_ = CreateWindowExW(exStyle, ClassName, title, style, 0, 0, 0, 0, parent, nullptr,
                          GetModuleHandleW(nullptr), this);
  return hwnd_ != nullptr;
}

bool Window::createSystem(const wchar_t* className, DWORD exStyle, DWORD style, HWND parent, UINT id) {
  hwnd_ =
      CreateWindowExW(exStyle, className, L"", style, 0, 0, 0, 0, parent,
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  if (!hwnd_) return false;
  system_ = true;
  SetPropW(hwnd_, SelfProp, this);
  SetWindowSubclass(hwnd_, subclassProc, SubclassId, reinterpret_cast<DWORD_PTR>(this));
  return true;
}

LRESULT CALLBACK Window::frameworkProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetPropW(hwnd, SelfProp, self);
  }
  Window* self = fromHandle(hwnd);
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    RemovePropW(hwnd, SelfProp);
    self->hwnd_ = nullptr;
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  return self->dispatch(msg, wp, lp);
}

LRESULT CALLBACK Window::subclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<Window*>(data);
  if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, subclassProc, SubclassId);
    RemovePropW(hwnd, SelfProp);
    self->hwnd_ = nullptr;
    return DefSubclassProc(hwnd, msg, wp, lp);
  }
  return self->dispatch(msg, wp, lp);
}

LRESULT Window::dispatch(UINT msg, WPARAM wp, LPARAM lp) { return onMessage(msg, wp, lp); }

LRESULT Window::defaultProc(UINT msg, WPARAM wp, LPARAM lp) {
  return system_ ? DefSubclassProc(hwnd_, msg, wp, lp) : DefWindowProcW(hwnd_, msg, wp, lp);
}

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
    const int bandHeight = (std::min)(h, KBand);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, w, bandHeight);
    HGDIOBJ old = SelectObject(mem, bmp);
    for (int top = dirty.top; top < dirty.bottom; top += bandHeight) {
      const RECT band{dirty.left, top, dirty.right,
                      (std::min)(top + bandHeight, static_cast<int>(dirty.bottom))};
      SetViewportOrgEx(mem, -band.left, -band.top, nullptr);
      onPaint(mem, band);
      SetViewportOrgEx(mem, 0, 0, nullptr);
      BitBlt(dc, band.left, band.top, w, band.bottom - band.top, mem, 0, 0, SRCCOPY);
    }
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
  }
  EndPaint(hwnd_, &ps);
}

LRESULT Window::onMessage(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (reflect(msg, wp, lp, result)) return result;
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
