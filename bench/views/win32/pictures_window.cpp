// The bare window plus what the pictures cost: the program's resources, COM and WIC, the background
// decoded at the window's size and drawn with AlphaBlend, the icon and the pick cursor. Measured
// against bare_window.exe, it shows the pictures' share of the program's start-up.
#include <windows.h>

#include "views/win32/pictures.h"

namespace {

using ks::window::Pic;
namespace pics = ks::views::win32;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      // Asks for the background at the client size; the client rectangle starts at 0,0, so its
      // right and bottom are the width and height.
      HBITMAP background = pics::PictureBitmap(Pic::Background, client.right, client.bottom);
      HDC source = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(source, background);
      // AC_SRC_ALPHA with a constant alpha of 255 blends by the bitmap's own per-pixel alpha.
      const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
      AlphaBlend(dc, 0, 0, client.right, client.bottom, source, 0, 0, client.right, client.bottom, blend);
      // The old bitmap is put back before DeleteDC, so the background is not left selected in a
      // deleted context.
      SelectObject(source, old);
      DeleteDC(source);
      EndPaint(window, &paint);
      return 0;
    }
    // Sets the pick cursor for the window's DPI and returns TRUE, so the default procedure does
    // not replace it.
    case WM_SETCURSOR: SetCursor(pics::PickCursor(GetDpiForWindow(window))); return TRUE;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  // COM is started before any picture is asked for, since WIC runs on it; if it fails, the program
  // ends with 1.
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  // The large icon at the system's icon size; the small one is set through WM_SETICON once the
  // window exists.
  windowClass.hIcon = pics::AppIcon(GetSystemMetrics(SM_CXICON));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"PicturesWindow";
  if (!RegisterClassW(&windowClass)) return 1;

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT frame{0, 0, 663, 487};
  AdjustWindowRect(&frame, style, FALSE);
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Pictures window", style, CW_USEDEFAULT,
                                CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                nullptr, instance, nullptr);
  if (!window) return 1;
  SendMessageW(window, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(pics::AppIcon(GetSystemMetrics(SM_CXSMICON))));
  ShowWindow(window, show);
  UpdateWindow(window);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // Pairs with the CoInitializeEx at the start, once the message loop has ended.
  CoUninitialize();
  return 0;
}
