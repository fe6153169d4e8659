#pragma once
// The small window framework of the Win32 view. A Window owns its HWND and turns messages into
// calls of its member functions; a child control created from a system class (button, list box,
// drop-down list, edit) is subclassed so that it is a Window too. Notifications that a control
// sends to its parent (WM_COMMAND, WM_DRAWITEM, WM_CTLCOLOR*) are handed back to the control's
// own object, so no parent needs to know its children's kinds.
//
// Nothing here asks the system for per-window data on each message: under Wine a window property
// (SetProp/GetProp, and the common controls' SetWindowSubclass, which keeps its chain in one) is a
// round trip to the Wine server, and the window's start paid thousands of them.

#include <windows.h>

namespace ks::views::win32 {

class Window {
 public:
  Window() = default;
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND hwnd() const { return hwnd_; }
  // The object of one of this process's framework windows; nullptr for any other window.
  static Window* fromHandle(HWND hwnd);
  // Which window of the process was made first: a smaller number for an older window.
  unsigned long long madeOrder() const { return madeOrder_; }
  // Mouse messages are handed to this tooltip, so that it shows the tips of this window's tools.
  void relayMouseTo(HWND tooltip) { tooltip_ = tooltip; }

 protected:
  // A window of the framework's own class, at `at` (parent's client pixels).
  bool create(DWORD exStyle, DWORD style, HWND parent, const RECT& at = {}, const wchar_t* title = L"");
  // A window of a system class, subclassed so that its messages reach this object first.
  bool createSystem(const wchar_t* className, DWORD exStyle, DWORD style, HWND parent, UINT id,
                    const RECT& at);

  // Every message; the default hands it to the members below, then to the system.
  virtual LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT defaultProc(UINT msg, WPARAM wp, LPARAM lp);

  // Painting of framework windows: into a buffer the size of the window, `dirty` in client pixels.
  virtual void onPaint(HDC, const RECT& /*dirty*/) {}
  // Mouse presses and releases; true when handled.
  virtual bool onMouseDown(int /*button*/, POINT) { return false; }
  virtual bool onMouseUp(int /*button*/, POINT) { return false; }
  // The pointer over the client area; nullptr keeps the class's.
  virtual HCURSOR cursorAt(POINT) { return nullptr; }
  // A notification this window sent to its parent, handed back; true when handled.
  virtual bool onNotify(UINT /*msg*/, WPARAM, LPARAM, LRESULT& /*result*/) { return false; }

 private:
  static LRESULT CALLBACK frameworkProc(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK subclassProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT dispatch(UINT msg, WPARAM wp, LPARAM lp);
  bool reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  void paint();

  void attach(HWND hwnd);
  void detach();

  HWND hwnd_ = nullptr;
  bool system_ = false;
  WNDPROC systemProc_ = nullptr;
  HWND tooltip_ = nullptr;
  unsigned long long madeOrder_ = 0;
};

}  // namespace ks::views::win32
