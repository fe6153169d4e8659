// Kitsmith for Windows: the window, its editor and the desktop they run on.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "model/app_state.h"
#include "views/win32/platform.h"
#include "views/win32/text.h"
#include "views/win32/view.h"
#include "window/editor.h"

namespace {

// The program's arguments, UTF-8, without its own name: split at blanks outside quotes, the quotes
// dropped. Read here rather than through the shell, which this program loads only when it needs it.
std::vector<std::string> Arguments() {
  std::vector<std::string> args;
  std::wstring arg;
  bool quoted = false, any = false;
  for (const wchar_t* p = GetCommandLineW(); *p != L'\0'; ++p) {
    if (*p == L'"') {
      quoted = !quoted;
      any = true;
    } else if ((*p == L' ' || *p == L'\t') && !quoted) {
      if (any) args.push_back(ks::views::win32::Narrow(arg));
      arg.clear();
      any = false;
    } else {
      arg += *p;
      any = true;
    }
  }
  if (any) args.push_back(ks::views::win32::Narrow(arg));
  if (!args.empty()) args.erase(args.begin());
  return args;
}

// A window program has no console of its own: the text goes to the console or pipe it was started
// from, and where there is none, to a message box.
void Answer(const std::string& text) {
  AttachConsole(ATTACH_PARENT_PROCESS);
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD written = 0;
  if (out != nullptr && out != INVALID_HANDLE_VALUE &&
      WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
    return;
  }
  MessageBoxW(nullptr, ks::views::win32::Widen(text).c_str(), L"Kitsmith", MB_OK | MB_ICONINFORMATION);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const ks::CommandLineAnswer answer = ks::ReadCommandLine(Arguments());
  if (!answer.openWindow) {
    Answer(answer.text);
    return answer.exitCode;
  }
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
