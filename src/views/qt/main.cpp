// Kitsmith for Linux: the window, its editor and the desktop they run on.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "model/app_state.h"
#include "views/qt/platform.h"
#include "views/qt/view.h"
#include "window/editor.h"

int main(int argc, char** argv) {
  // Answered before the toolkit starts: no display is needed to ask for help.
  const ks::CommandLineAnswer answer = ks::ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!answer.openWindow) {
    std::fputs(answer.text.c_str(), stdout);
    return answer.exitCode;
  }
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  ks::AppState state;
  ks::views::qt::QtPlatform platform;
  ks::window::Editor editor(state, platform);
  ks::views::qt::View view(editor.form(), platform);
  platform.attach(&view);
  ks::views::qt::QtPlatform::watchTermination([&editor] { editor.form().onTerminate(); });
  // Start-up shows the window through the model once it is ready.
  editor.Form_Load();
  view.sync();
  return QApplication::exec();
}
