#include "views/qt/platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QSessionManager>
#include <QSettings>
#include <QSocketNotifier>
#include <QSplitter>
#include <QStringList>
#include <QTreeView>
#include <QUrl>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "misc/cp1252.h"
#include "misc/paths.h"
#include "misc/shell_map.h"
#include "views/qt/view.h"

namespace ks::views::qt {
namespace {

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string S(const QString& s) { return QDir::toNativeSeparators(s).toStdString(); }

std::string OrRunningProgramFolder(std::string folder) {
  return folder.empty() ? S(QCoreApplication::applicationDirPath()) : folder;
}

// The signal handler only writes a byte here; the event loop reads it and does the work, since
// hardly anything may run inside a handler.
int terminatePipe[2] = {-1, -1};

extern "C" void OnTerminateSignal(int) {
  const int saved = errno;
  const char byte = 1;
  (void)!::write(terminatePipe[1], &byte, 1);
  errno = saved;
}

// Qt's own dialog opens at its small size hint with fixed column widths, which cut a file's size
// and date. Open it wide enough, within the screen it opens on, with size, kind and date as wide as
// their texts and the name taking the rest.
void OpenWideEnough(QFileDialog& dialog) {
  const QFontMetrics metrics(dialog.font());
  QSize wanted(metrics.horizontalAdvance(QLatin1Char('x')) * 110, metrics.height() * 26);
  if (const QScreen* screen = dialog.screen())
    wanted = wanted.boundedTo(screen->availableGeometry().size() * 9 / 10);
  dialog.resize(wanted.expandedTo(dialog.sizeHint()));
  if (auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = files->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  // The places beside the list: room for a folder's name.
  if (auto* split = dialog.findChild<QSplitter*>(QStringLiteral("splitter")); split && split->count() == 2) {
    const int places = metrics.horizontalAdvance(QLatin1Char('x')) * 24;
    split->setSizes({places, wanted.width() - places});
  }
}
}  // namespace

void QtPlatform::watchTermination(std::function<void()> handler) {
  if (::pipe2(terminatePipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    auto* notifier = new QSocketNotifier(terminatePipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [handler] {
      char byte = 0;
      while (::read(terminatePipe[0], &byte, 1) > 0) {
      }
      handler();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) (void)::sigaction(sig, &action, nullptr);
  }
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                   [handler](QSessionManager&) { handler(); });
}

QtPlatform::QtPlatform(std::string programFolder)
    : DesktopPlatform(OrRunningProgramFolder(std::move(programFolder))) {
  // Qt's file dialog keeps its history in the user's settings (~/.config/QtProject.conf). Kitsmith
  // writes no file that is not its own, so that store is pointed where nothing can be created.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const qreal dpiX = screen->logicalDotsPerInchX();
    const qreal dpiY = screen->logicalDotsPerInchY();
    if (dpiX > 0) tppX_ = 1440.0 / dpiX;
    if (dpiY > 0) tppY_ = 1440.0 / dpiY;
  }
}

void QtPlatform::syncView() {
  if (view_) view_->sync();
}

void QtPlatform::beep() {
  QApplication::beep();
  // Returns once the display server has taken the bell: the tool may end right after a beep, and
  // a request still on its way is lost with the connection.
  QGuiApplication::sync();
}

void QtPlatform::quit() {
  // At once: nothing is saved and no further event is handled, not even the window's closing.
  std::_Exit(0);
}

void QtPlatform::pumpEventsOnce() {
  syncView();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  syncView();
}

void QtPlatform::waitUntil(const std::function<bool()>& done) {
  while (!done()) {
    syncView();
    // Sleeps until the next event: a waiting notice costs no processor time.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  syncView();
}

bool QtPlatform::shellOpen(const std::string& file, const std::string& params) {
  const ShellCommand cmd = MapShellOpen(file, params, RunningOs(), S(QDir::currentPath()));
  switch (cmd.kind) {
    case ShellCommand::Kind::ShellExecute: {
      // Only the mapping for Windows hands a program to the shell; here it is started directly.
      QStringList args;
      for (const auto& a : SplitParams(cmd.params)) args << Q(a);
      return QProcess::startDetached(Q(cmd.program), args, QDir::currentPath());
    }
    case ShellCommand::Kind::Start: {
      QStringList args;
      for (const auto& a : cmd.args) args << Q(a);
      QProcess process;
      process.setProgram(Q(cmd.program));
      process.setArguments(args);
      process.setWorkingDirectory(QDir::currentPath());
      if (!cmd.winePrefix.empty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WINEPREFIX"), Q(cmd.winePrefix));
        process.setProcessEnvironment(env);
      }
      return process.startDetached();
    }
    case ShellCommand::Kind::OpenDocument:
      return QDesktopServices::openUrl(QUrl::fromLocalFile(Q(cmd.target)));
    case ShellCommand::Kind::OpenUrl: return QDesktopServices::openUrl(QUrl::fromUserInput(Q(cmd.target)));
  }
  return false;
}

bool QtPlatform::setCurrentFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::current_path(ToFsPath(path), ec);
  return !ec;
}

void QtPlatform::dragWindow() {
  if (view_) view_->startMove();
}

std::string QtPlatform::browseForFolder(const std::string& title, const std::string& startFolder) {
  syncView();
  const QString folder = QFileDialog::getExistingDirectory(
      view_ && view_->isVisible() ? view_ : nullptr, Q(title), Q(startFolder),
      QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  return folder.isEmpty() ? std::string() : S(folder);
}

std::string QtPlatform::runFileDialog(const std::vector<FileFilter>& filters,
                                      const std::string& initialFolder, const std::string& title,
                                      bool forSaving) {
  syncView();
  QFileDialog dialog(view_ && view_->isVisible() ? view_ : nullptr, Q(title), Q(initialFolder));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  OpenWideEnough(dialog);
  // An existing file can be chosen, or a new name typed for an export.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Choosing an existing file for an export replaces it, as it always has: no question between.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  QStringList names;
  for (const auto& f : filters) {
    QString label = Q(f.label);
    if (!label.contains(QLatin1Char('('))) label += QStringLiteral(" (%1)").arg(Q(f.pattern));
    names << label;
  }
  if (!names.isEmpty()) dialog.setNameFilters(names);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? std::string() : S(chosen.first());
}

// The game runs under Wine here, whose ANSI code page is Windows-1252 for the usual locales.
std::string QtPlatform::toAnsiCodePage(const std::string& utf8) const { return Utf8ToCp1252(utf8); }

std::string QtPlatform::fromAnsiCodePage(const std::string& bytes) const { return Cp1252ToUtf8(bytes); }

}  // namespace ks::views::qt
