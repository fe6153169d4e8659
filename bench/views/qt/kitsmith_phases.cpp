// Where the Qt program's start-up goes: its own start (as in src/views/qt/main.cpp), timed phase by
// phase from inside, with the peak resident memory (VmHWM) after each; ends once favourite 0 is
// painted.
//   kitsmith_phases    (beside a kitsmith.dat that names a game folder; measure.py makes one)
#include <QApplication>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

#include "model/app_state.h"
#include "views/qt/platform.h"
#include "views/qt/view.h"
#include "window/editor.h"

namespace {

using Clock = std::chrono::steady_clock;

double PeakMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

double ProcessAgeMs() {
  // The 22nd field of /proc/self/stat is the start in clock ticks after boot; the name before it,
  // in parentheses, may hold spaces, so fields are counted from its end (the state is the 3rd).
  std::ifstream stat("/proc/self/stat");
  const std::string all((std::istreambuf_iterator<char>(stat)), {});
  std::istringstream rest(all.substr(all.rfind(')') + 1));
  std::string field;
  for (int i = 3; i <= 22; ++i) rest >> field;
  std::ifstream uptime("/proc/uptime");
  double up = 0;
  uptime >> up;
  return up * 1000.0 - std::stod(field) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

Clock::time_point last;
void Phase(const char* name) {
  const Clock::time_point now = Clock::now();
  std::printf("%-44s %7.1f ms  peak %5.1f MiB\n", name,
              std::chrono::duration<double, std::milli>(now - last).count(), PeakMiB());
  last = now;
}

}  // namespace

int main(int argc, char** argv) {
  last = Clock::now();
  std::printf("%-44s %7.1f ms  peak %5.1f MiB   (at 10 ms resolution)\n",
              "process and library load, up to main", ProcessAgeMs(), PeakMiB());
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  Phase("QApplication and style");
  ks::AppState state;
  ks::views::qt::QtPlatform platform;
  ks::window::Editor editor(state, platform);
  Phase("model made");
  ks::views::qt::View view(editor.form(), platform);
  platform.attach(&view);
  Phase("widgets created");
  editor.Form_Load();
  view.sync();
  Phase("start-up handler (files read, window shown)");
  while (!view.windowHandle() || !view.windowHandle()->isExposed()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  Phase("window exposed");
  view.repaint();
  QCoreApplication::processEvents();
  Phase("first paint (pictures rendered)");
  view.repaint();
  QCoreApplication::processEvents();
  Phase("second paint (pictures kept)");
  std::fflush(stdout);
  std::_Exit(state.CurrentFav == 0 ? 0 : 1);
}
