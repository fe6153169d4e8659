// Kitsmith for Windows: the window, its editor and the desktop they run on.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "model/app_state.h"
#include "views/win32/platform.h"
#include "views/win32/view.h"
#include "window/editor.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // The manifest asks for this too; a copy run without it still scales sharply.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);

  ks::AppState state;
  ks::views::win32::Win32Platform platform;
  ks::window::Editor editor(state, platform);
  ks::views::win32::View view(editor.form(), platform);
  platform.attach(&view);
  // Start-up shows the window through the model once it is ready.
  editor.Form_Load();
  view.sync();
  platform.run();
}
