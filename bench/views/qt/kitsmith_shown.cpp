// The program's own start-up (as in src/views/qt/main.cpp), ended once favourite 0 is shown.
#include <QApplication>

#include "model/app_state.h"
#include "shown.h"
#include "views/qt/platform.h"
#include "views/qt/view.h"
#include "window/editor.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  ks::AppState state;
  ks::views::qt::QtPlatform platform;
  ks::window::Editor editor(state, platform);
  ks::views::qt::View view(editor.form(), platform);
  platform.attach(&view);
  editor.Form_Load();
  view.sync();
  if (state.CurrentFav != 0 || !editor.FavSelected) return 1;
  EndWhenShown(view);
}
