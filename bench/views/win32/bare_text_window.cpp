// The second baseline of the start-up benchmark: the bare window plus one line of text in Verdana,
// so that the cost of loading and drawing a font is told apart from the program's own.
#include <windows.h>

namespace {

// Made in WinMain before the window exists, so that WM_PAINT can select it, and deleted once the
// message loop has ended.
HFONT font = nullptr;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      // The object that was selected before is kept and put back before EndPaint, so the device
      // context is returned as it came.
      HGDIOBJ old = SelectObject(dc, font);
      SetBkMode(dc, TRANSPARENT);
      static const wchar_t text[] = L"Favourite 1: Heavy, Mortar, Chaingun, Fusion Mortar";
      // The length is the array's element count less its terminating null, so TextOutW does not
      // draw the null.
      TextOutW(dc, 24, 24, text, static_cast<int>(sizeof text / sizeof text[0] - 1));
      SelectObject(dc, old);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  // A negative height asks for a character height of 13 rather than a cell height.
  font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, VARIABLE_PITCH | FF_SWISS, L"Verdana");
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"BareTextWindow";
  if (!RegisterClassW(&windowClass)) return 1;

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT frame{0, 0, 663, 487};
  // Grows the 663x487 client rectangle by the caption and borders, so the client area is the same
  // size as the other baselines'.
  AdjustWindowRect(&frame, style, FALSE);
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Bare text window", style, CW_USEDEFAULT,
                                CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, show);
  UpdateWindow(window);

  MSG message;
  // GetMessageW returns 0 on WM_QUIT, which WM_DESTROY posts, and -1 on failure; testing for
  // greater than zero ends the loop in both cases.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DeleteObject(font);
  return 0;
}
