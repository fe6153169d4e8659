// Where kitsmith.exe's start-up goes: the program's own start (as in main.cpp), timed phase by
// phase from inside, with the peak working set after each. Prints one line per phase and ends once the
// first window is painted. A console program, so that Wine shows what it prints:
//   wine build/windows/bench/views/win32/kitsmith_phases.exe  (beside a kitsmith.dat, as startup.sh -k makes)
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "model/app_state.h"
#include "views/win32/pictures.h"
#include "views/win32/platform.h"
#include "views/win32/view.h"
#include "window/editor.h"

namespace {

double NowMs() {
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  return static_cast<double>((ULARGE_INTEGER{{now.dwLowDateTime, now.dwHighDateTime}}).QuadPart) / 1e4;
}

double CreatedMs() {
  FILETIME created, ended, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
  return static_cast<double>((ULARGE_INTEGER{{created.dwLowDateTime, created.dwHighDateTime}}).QuadPart) /
         1e4;
}

double PeakMiB() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<double>(counters.PeakWorkingSetSize) / 1048576.0;
}

// Processor time of the whole process, all threads: unlike the clock, it hardly depends on what else
// the machine is doing.
double CpuMs() {
  FILETIME created, ended, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
  auto ms = [](const FILETIME& t) {
    return static_cast<double>((ULARGE_INTEGER{{t.dwLowDateTime, t.dwHighDateTime}}).QuadPart) / 1e4;
  };
  return ms(kernel) + ms(user);
}

double last = 0, lastCpu = 0;
std::string report;
const bool PhaseMarks = std::getenv("KITSMITH_PHASE_MARKS") != nullptr;
// Noted now, printed at the end: under Wine a console line is about a hundred round trips to the
// server, which would land in the next phase.
void Phase(const char* name) {
  const double now = NowMs(), cpu = CpuMs();
  char line[200];
  std::snprintf(line, sizeof line, "%-44s %7.1f ms  cpu %6.1f ms  (at %6.1f ms)  peak %5.1f MiB\n", name,
                now - last, cpu - lastCpu, now - CreatedMs(), PeakMiB());
  report += line;
  // With KITSMITH_PHASE_MARKS set, each phase's end is marked in the Wine server's request log
  // (wineserver -d1) as a look-up of the atom "phase end: NAME", so that the requests can be
  // counted phase by phase.
  if (PhaseMarks) {
    wchar_t mark[120];
    std::swprintf(mark, 120, L"phase end: %hs", name);
    GlobalFindAtomW(mark);
  }
  last = NowMs();
  lastCpu = CpuMs();
}

}  // namespace

int main() {
  last = CreatedMs();
  Phase("process and DLL load, up to main");
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  Phase("COM started");
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  Phase("common controls");

  ks::AppState state;
  ks::views::win32::Win32Platform platform;
  ks::window::Editor editor(state, platform);
  Phase("model made");
  ks::views::win32::View view(editor.form(), platform);
  platform.attach(&view);
  Phase("window and its child windows created");
  editor.Form_Load();
  view.sync();
  Phase("start-up handler (files read, window shown)");
  RedrawWindow(view.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  GdiFlush();
  Phase("first paint (pictures decoded)");
  RedrawWindow(view.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  GdiFlush();
  Phase("second paint (pictures kept)");
  // The first palettes opened, as a click opens them, up to their pictures on the screen.
  editor.form().picArmor.click();
  view.sync();
  UpdateWindow(view.hwnd());
  RedrawWindow(view.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
  Phase("armour palette opened and painted");
  editor.form().picDrop(0).click();
  view.sync();
  RedrawWindow(view.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  editor.form().picWeapon(0).click();
  view.sync();
  RedrawWindow(view.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
  Phase("armour picked, weapon palette opened and painted");
  int children = 0;
  EnumChildWindows(
      view.hwnd(), [](HWND, LPARAM count) { return ++*reinterpret_cast<int*>(count), TRUE; },
      reinterpret_cast<LPARAM>(&children));
  std::fputs(report.c_str(), stdout);
  std::printf("child windows: %d\n", children);
  std::fflush(stdout);
  return 0;
}
