// The real window on temporary folders: real widgets clicked with QTest, the files it writes, and
// widgets that mirror the model. Screenshots land in the build folder for a person to look at.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QWindow>
#include <cerrno>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "misc/cp1252.h"
#include "misc/text_file.h"
#include "model/app_state.h"
#include "model/messages.h"
#include "model/names.h"
#include "support/sample_game.h"
#include "support/temp_dir.h"
#include "views/qt/platform.h"
#include "views/qt/view.h"
#include "views/qt/widgets.h"
#include "window/editor.h"

namespace ks::views::qt {
namespace {

using test::TempDir;

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc_, argv_);
    QApplication::setStyle(QStringLiteral("Fusion"));
  }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[8] = "qt_test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};
const auto* const KQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// The real platform, with the person in front of it scripted: each wait that starts takes the
// next action and runs it from the event loop, as a click would arrive.
class ScriptedPlatform : public QtPlatform {
 public:
  using QtPlatform::QtPlatform;
  std::deque<std::function<void()>> onWait;
  std::function<void()> unexpectedWait;
  int drags = 0;
  // The condition of the innermost wait in progress: true once that wait has seen its answer.
  std::function<bool()> waitDone;

  void waitUntil(const std::function<bool()>& done) override {
    std::function<void()> action;
    if (!onWait.empty()) {
      action = std::move(onWait.front());
      onWait.pop_front();
    } else {
      action = unexpectedWait;
    }
    if (action) QTimer::singleShot(0, action);
    std::function<bool()> outer = std::exchange(waitDone, done);
    QtPlatform::waitUntil(done);
    waitDone = std::move(outer);
  }
  void dragWindow() override {
    ++drags;
    QtPlatform::dragWindow();
  }
};

std::string Settings(const std::string& lang, const std::string& game) {
  return "// [QZW]-Kitsmith v1.0\r\n// x\r\n//\r\n// Configfile\r\n//\r\n// Do not change anything at all "
         ":-)\r\n"
         "//\r\nLang=" +
         lang + "\r\nTribes2=" + game + "\r\n";
}

void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void Click(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w, button, {}, w->rect().center());
  Settle();
}

// Types like a keyboard that can produce any character, one key press per character.
void Type(QWidget* w, const QString& text) {
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &release);
  }
}

// A key as the keyboard sends it: to the window, which hands it to whatever holds the keyboard.
void PressKey(QWidget* window, Qt::Key key) {
  QTest::keyClick(window->windowHandle(), key);
  Settle();
}

// The colour of a widget's own drawing at a point.
QColor PixelOf(QWidget* w, QPoint at) { return w->grab().toImage().pixelColor(at * w->devicePixelRatioF()); }

void SaveShot(QWidget* w, const std::string& name) {
  QDir().mkpath(QStringLiteral(KITSMITH_SHOTS_DIR));
  const QString path = QStringLiteral(KITSMITH_SHOTS_DIR "/%1.png").arg(QString::fromStdString(name));
  EXPECT_TRUE(w->grab().save(path)) << path.toStdString();
}

// One running tool: settings beside a temporary program folder, the sample game in another.
struct Tool : test::SampleGame {
  AppState state;
  std::unique_ptr<ScriptedPlatform> platform;
  std::unique_ptr<Editor> editor;
  std::unique_ptr<View> view;
  std::vector<std::string> unexpectedNotices;

  // `beforeStart` may lay files out and script waits before the tool starts.
  explicit Tool(const std::string& lang = "E", const std::function<void(Tool&)>& beforeStart = {}) {
    test::WriteAll(settings(), Settings(lang, game + "/"));
    platform = std::make_unique<ScriptedPlatform>(program.path());
    editor = std::make_unique<Editor>(state, *platform);
    view = std::make_unique<View>(editor->form(), *platform);
    platform->attach(view.get());
    if (beforeStart) beforeStart(*this);
    // A notice nobody scripted is noted and closed, so that a failing test ends instead of hanging.
    platform->unexpectedWait = [this] {
      unexpectedNotices.push_back(form().lblNotice.caption);
      if (form().frmNotice.visible) Click(w("cmdNoticeOK"));
      if (form().frmAbout.visible) Click(w("cmdAboutDone"));
      if (form().frmAsk.visible) Click(w("cmdAskBack"));
    };
    editor->Form_Load();
    view->sync();
  }
  ~Tool() {
    view.reset();
    editor.reset();
  }

  MainForm& form() { return editor->form(); }
  std::string settingsText() { return test::ReadAll(settings()); }
  QWidget* w(const std::string& name) { return view->widgetOf(name); }
  template <class W>
  W* as(const std::string& name) {
    return dynamic_cast<W*>(w(name));
  }
  // The next notice: look at it (and take a picture), then press its OK button like a user.
  void answerNoticeWithOk(std::function<void()> look = {}) {
    platform->onWait.push_back([this, look] {
      if (look) look();
      Click(w("cmdNoticeOK"));
    });
  }
};

// Every widget shows what its control holds: geometry, visibility, enabled state, tooltip, texts,
// entries and selection, and the stacking among siblings.
void ExpectMirrors(Tool& t) {
  View& view = *t.view;
  for (Control* c : t.form().controls()) {
    QWidget* w = view.widgetOf(c);
    if (c->kind() == Kind::Timer) continue;
    ASSERT_NE(w, nullptr) << c->name();
    SCOPED_TRACE(c->name());
    EXPECT_EQ(w->geometry(), view.toPixels(c->left, c->top, c->width, c->height));
    EXPECT_EQ(w->isVisibleTo(w->parentWidget()), c->visible);
    EXPECT_EQ(!w->testAttribute(Qt::WA_ForceDisabled), c->enabled);
    EXPECT_EQ(w->toolTip().toStdString(), c->tooltip);
    auto decode = [c](const std::string& s) { return c->textIsAnsi ? Cp1252ToUtf8(s) : s; };
    switch (c->kind()) {
      case Kind::Button:
        EXPECT_EQ(static_cast<QPushButton*>(w)->text().toStdString(), decode(c->caption));
        break;
      case Kind::Label:
        EXPECT_EQ(static_cast<PaintedControl*>(w)->look().caption.toStdString(), decode(c->caption));
        break;
      case Kind::TextBox:
        EXPECT_EQ(static_cast<QLineEdit*>(w)->text().toStdString(),
                  decode(static_cast<TextControl*>(c)->text()));
        break;
      case Kind::ListBox: {
        auto* l = static_cast<ListControl*>(c);
        auto* lw = static_cast<QListWidget*>(w);
        ASSERT_EQ(lw->count(), static_cast<int>(l->items.size()));
        for (int i = 0; i < lw->count(); ++i)
          EXPECT_EQ(lw->item(i)->text().toStdString(), decode(l->items[static_cast<std::size_t>(i)]));
        EXPECT_EQ(lw->currentRow(), l->shownIndex());
        break;
      }
      case Kind::ComboBox: {
        auto* l = static_cast<ListControl*>(c);
        auto* cb = static_cast<QComboBox*>(w);
        ASSERT_EQ(cb->count(), static_cast<int>(l->items.size()));
        for (int i = 0; i < cb->count(); ++i)
          EXPECT_EQ(cb->itemText(i).toStdString(), decode(l->items[static_cast<std::size_t>(i)]));
        EXPECT_EQ(cb->currentIndex(), l->shownIndex());
        break;
      }
      case Kind::Picture:
      case Kind::Image:
        // Pictures are drawn once their control shows.
        if (w->isVisible()) {
          EXPECT_EQ(static_cast<PaintedControl*>(w)->look().picture.isNull(), c->picture == Pic::None);
        }
        break;
      default: break;
    }
  }
  // Siblings are stacked by z: Qt keeps children from back to front.
  for (Control* a : t.form().controls()) {
    for (Control* b : t.form().controls()) {
      QWidget* wa = view.widgetOf(a);
      QWidget* wb = view.widgetOf(b);
      if (!wa || !wb || a->parent != b->parent || a->z >= b->z) continue;
      const auto& kids = wa->parentWidget()->children();
      EXPECT_LT(kids.indexOf(wa), kids.indexOf(wb)) << a->name() << " should lie behind " << b->name();
    }
  }
}

TEST(QtView, StartsOnTheSampleAndMirrorsTheModel) {
  Tool t;
  ASSERT_TRUE(t.view->isVisible());
  EXPECT_TRUE(t.unexpectedNotices.empty());
  // 9945 x 7305 twips at 15 twips per pixel.
  EXPECT_EQ(t.view->size(), QSize(663, 487));
  EXPECT_EQ(t.state.CurrentFav, 0);
  EXPECT_EQ(t.as<QListWidget>("lstFav")->currentRow(), 0);
  EXPECT_EQ(t.as<QLineEdit>("txtName")->text().toStdString(), Cp1252ToUtf8(ShownName(t.state.Favs[0].Name)));
  ExpectMirrors(t);
  SaveShot(t.view.get(), "main_english");

  // The about icon blinks through the 250 ms timer.
  const auto before = t.editor->BlinkState;
  EXPECT_TRUE(QTest::qWaitFor([&] { return t.editor->BlinkState != before; }, 1000));
  ExpectMirrors(t);

  bool aboutShown = false;
  t.platform->onWait.push_back([&] {
    aboutShown = t.w("frmAbout")->isVisible();
    ExpectMirrors(t);
    SaveShot(t.view.get(), "about");
    Click(t.w("cmdAboutDone"));
  });
  Click(t.w("imgAbout"));
  EXPECT_TRUE(aboutShown);
  EXPECT_FALSE(t.w("frmAbout")->isVisible());
  EXPECT_TRUE(t.w("lstFav")->isEnabled());
}

TEST(QtView, GermanWindowFollowsTheLanguage) {
  Tool t("D");
  EXPECT_EQ(t.state.Lang, LangGerman);
  EXPECT_EQ(t.as<QComboBox>("cmbLang")->currentIndex(), 1);
  ExpectMirrors(t);
  SaveShot(t.view.get(), "main_german");

  // Switching to English by the user rebuilds the pack and grenade lists; Qt's own index changes
  // while they are refilled must not reach the model as a pick.
  const FavRecord shown = t.state.current();
  auto* lang = t.as<QComboBox>("cmbLang");
  lang->setFocus();
  QTest::keyClick(lang, Qt::Key_Up);
  Settle();
  EXPECT_EQ(t.state.Lang, LangEnglish);
  EXPECT_EQ(t.state.current(), shown);
  EXPECT_TRUE(t.unexpectedNotices.empty());
  EXPECT_NE(t.settingsText().find("Lang=E"), std::string::npos);
  ExpectMirrors(t);
}

// A favourite the game's file holds against a carrying rule (a Scout with the Laser Rifle and the
// Shield Pack) shows as read, with the line that says what a server does; clicking it opens nothing.
TEST(QtView, AFavouriteAgainstARuleShowsAsReadWithTheServersLine) {
  Tool t;
  t.state.Favs[1].Weapon[0] = LaserRifle;
  const FavRecord before = t.state.Favs[1];
  auto* list = t.as<QListWidget>("lstFav");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
  Settle();
  EXPECT_EQ(t.state.CurrentFav, 1);
  EXPECT_EQ(t.state.Favs[1], before);
  EXPECT_FALSE(t.state.FavChanged[1]);
  EXPECT_FALSE(t.w("frmNotice")->isVisible());
  EXPECT_TRUE(t.w("lblServerRule")->isVisible());
  EXPECT_TRUE(t.unexpectedNotices.empty());
  ExpectMirrors(t);
  SaveShot(t.view.get(), "server_rule_line");
}

TEST(QtView, EditsAFavouriteWithRealClicksAndExportsIt) {
  Tool t;
  const std::string original = test::ReadAll(t.prefs);

  auto* list = t.as<QListWidget>("lstFav");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
  Settle();
  EXPECT_EQ(t.state.CurrentFav, 1);
  EXPECT_EQ(t.as<QLineEdit>("txtName")->text().toStdString(), "Light Defense");

  Click(t.w("picArmor"));
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(t.w("picDrop(" + std::to_string(k) + ")")->isVisible()) << k;
  ExpectMirrors(t);
  SaveShot(t.view.get(), "palette_armour");
  Click(t.w("picDrop(2)"));
  EXPECT_EQ(t.state.current().Armor, ArmorJuggernaut);
  EXPECT_FALSE(t.w("picDrop(0)")->isVisible());

  Click(t.w("picWeapon(0)"));
  EXPECT_TRUE(t.w("picDrop(9)")->isVisible());
  EXPECT_FALSE(t.w("lstFav")->isEnabled());
  ExpectMirrors(t);
  SaveShot(t.view.get(), "palette_weapon");
  Click(t.w("picDrop(1)"));
  EXPECT_EQ(t.state.current().Weapon[0], 2);  // chaingun

  // The pack from the drop-down list, picked in its popup.
  auto* packs = t.as<QComboBox>("cmbPack");
  packs->showPopup();
  QAbstractItemView* popup = packs->view();
  QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                    popup->visualRect(packs->model()->index(4, 0)).center());
  Settle();
  EXPECT_EQ(t.state.current().Pack, 4);  // shield pack
  ExpectMirrors(t);

  std::string noticeText;
  t.answerNoticeWithOk([&] {
    noticeText = t.form().lblNotice.caption;
    EXPECT_TRUE(t.w("frmNotice")->isVisible());
    EXPECT_FALSE(t.w("cmdExport")->isEnabled());
    ExpectMirrors(t);
    SaveShot(t.view.get(), "notice_export");
  });
  Click(t.w("cmdExport"));
  EXPECT_EQ(noticeText, "Your config has been exported successfully !");
  EXPECT_TRUE(t.unexpectedNotices.empty());
  EXPECT_FALSE(t.w("frmNotice")->isVisible());
  EXPECT_TRUE(t.w("cmdExport")->isEnabled());

  const std::string written = test::ReadAll(t.prefs);
  const auto line = written.find("$pref::Favorite1 = \"");
  ASSERT_NE(line, std::string::npos);
  const std::string fav1 = written.substr(line, written.find('\r', line) - line);
  EXPECT_NE(fav1.find("armor\\tJuggernaut\\tweapon\\tChaingun\\t"), std::string::npos) << fav1;
  EXPECT_NE(fav1.find("Shield Pack"), std::string::npos) << fav1;
  EXPECT_NE(written.find("$pref::FavNames0 = \"\\c2Scout Sniper\";"), std::string::npos);
  EXPECT_EQ(test::ReadAll(t.program.file("ClientPrefs_BACKUP.cs")), original);
}

// A name is shown as the game shows it and goes to the game with the game's escapes: what the player
// typed comes back unchanged from the game's file.
TEST(QtView, TypedQuotesGoToTheGameEscapedAndComeBackAsTyped) {
  Tool t;
  auto* name = t.as<QLineEdit>("txtName");
  name->setFocus();
  QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
  const QString typed = QStringLiteral("Say \"hi\" \\o/");
  Type(name, typed);
  Settle();
  t.answerNoticeWithOk([] {});
  Click(t.w("cmdExport"));
  EXPECT_NE(test::ReadAll(t.prefs).find(R"($pref::FavNames0 = "\c2Say \"hi\" \\o/";)"), std::string::npos);

  Click(t.w("cmdImport"));
  Settle();
  EXPECT_TRUE(t.unexpectedNotices.empty());
  EXPECT_EQ(name->text(), typed);
  EXPECT_EQ(t.as<QListWidget>("lstFav")->item(0)->text(), QStringLiteral("01 : ") + typed);
}

TEST(QtView, TypedNamesAreLimitedAndStoredAsWindowsBytes) {
  Tool t;
  auto* name = t.as<QLineEdit>("txtName");
  name->setFocus();
  QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
  Type(name, QStringLiteral("Caf\u00e9 \u03a9 ABCDEFGHIJKLMNOP"));
  Settle();
  // Eighteen characters at most; é is one Windows byte, Ω has none and becomes '?'. The name's
  // colour code, which the box does not show, stays in front.
  EXPECT_EQ(t.state.Favs[0].Name, "\\c2Caf\xE9 ? ABCDEFGHIJK");
  EXPECT_EQ(name->text(), QStringLiteral("Caf\u00e9 ? ABCDEFGHIJK"));
  EXPECT_EQ(t.as<QListWidget>("lstFav")->item(0)->text(), QStringLiteral("01 : Caf\u00e9 ? ABCDEFGHIJK *"));
  EXPECT_EQ(t.as<QListWidget>("lstFav")->currentRow(), 0);

  // A longer name put in by the program is shown whole; typing cannot lengthen it, deleting works.
  const std::string longName = "Twenty-five characters!!!";
  t.state.Favs[0].Name = longName;
  t.editor->ShowFav();
  t.view->sync();
  EXPECT_EQ(name->text().toStdString(), longName);
  QTest::keyClick(name, Qt::Key_End);
  QTest::keyClick(name, Qt::Key_X);
  Settle();
  EXPECT_EQ(t.state.Favs[0].Name, longName);
  QTest::keyClick(name, Qt::Key_Backspace);
  Settle();
  EXPECT_EQ(t.state.Favs[0].Name, longName.substr(0, 24));
  ExpectMirrors(t);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    qputenv(name, QByteArray::fromStdString(value));
  }
  ~ScopedEnv() {
    if (had_) {
      qputenv(name_, old_);
    } else {
      qunsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

// The file dialog as a person meets it: its title, the button that says what will happen, the
// columns of its file list that are too narrow for what they show, and a name typed into it. Runs
// the click that opens the dialog and answers it; with `listed` given, once that file is listed.
struct FileDialogSeen {
  QString title;
  bool saveButton = false, openButton = false;
  QStringList cutColumns;
};
FileDialogSeen AnswerFileDialog(QWidget* opener, const QString& typed, const QString& listed = {},
                                const std::string& shot = {}) {
  FileDialogSeen seen;
  // The dialog is modal: answer it from the event loop once it is up.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!listed.isEmpty()) {
      // The list is filled from a thread of its own.
      if (!files || !files->isVisible()) return;
      const QModelIndex root = files->rootIndex();
      bool found = false;
      for (int row = 0; row < files->model()->rowCount(root); ++row)
        found = found || files->model()->index(row, 0, root).data().toString() == listed;
      if (!found) return;
      Settle();
      // Name, size and date: each wide enough for its text and inside the visible list.
      const QHeaderView* header = files->header();
      const QAbstractItemView* view = files;  // where the widths its rows need are public
      for (const int column : {0, 1, 3}) {
        if (header->isSectionHidden(column) ||
            header->sectionSize(column) < view->sizeHintForColumn(column) ||
            header->sectionViewportPosition(column) + header->sectionSize(column) >
                files->viewport()->width())
          seen.cutColumns << files->model()->headerData(column, Qt::Horizontal).toString();
      }
      if (!shot.empty()) SaveShot(dialog, shot);
    }
    poll.stop();
    seen.title = dialog->windowTitle();
    if (auto* box = dialog->findChild<QDialogButtonBox*>()) {
      seen.saveButton = box->button(QDialogButtonBox::Save) != nullptr;
      seen.openButton = box->button(QDialogButtonBox::Open) != nullptr;
    }
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, typed);
    QTest::keyClick(name, Qt::Key_Return);
  });
  poll.start(20);
  Click(opener);
  return seen;
}

TEST(QtView, TradesExchangeFilesThroughTheFileDialogAndLeavesNoSettingsBehind) {
  // Qt's file dialog would record its history in the user's settings folder: watch a fresh one.
  TempDir home;
  const ScopedEnv homeEnv("HOME", home.path());
  const ScopedEnv configEnv("XDG_CONFIG_HOME", home.file("config"));
  Tool t;

  std::string noticeText;
  t.answerNoticeWithOk([&] { noticeText = t.form().lblNotice.caption; });
  const FileDialogSeen exporting = AnswerFileDialog(t.w("cmdExpFile"), QStringLiteral("traded.KJZ"));
  EXPECT_EQ(exporting.title.toStdString(), "Select a File");
  EXPECT_TRUE(exporting.saveButton);
  EXPECT_FALSE(exporting.openButton);
  // The exchange files' own rules spell the name in capitals.
  const std::string file = t.program.file("TRADED.KJZ");
  EXPECT_EQ(noticeText.rfind("Successfully exported to ", 0), 0u) << noticeText;
  EXPECT_NE(noticeText.find(file), std::string::npos) << noticeText;
  EXPECT_NE(test::ReadAll(file).find("Light Defense"), std::string::npos);

  // The same file read back, chosen as an existing file in the import's dialog.
  t.state.Favs[1].Name = "Renamed";
  t.platform->onWait.push_back([&] { Click(t.w("cmdAskNo")); });  // the rename is not yet in the game
  t.answerNoticeWithOk([&] { noticeText = t.form().lblNotice.caption; });
  const FileDialogSeen importing = AnswerFileDialog(t.w("cmdImpFile"), QStringLiteral("TRADED.KJZ"),
                                                    QStringLiteral("TRADED.KJZ"), "file_dialog");
  EXPECT_EQ(importing.title.toStdString(), "Select a File");
  EXPECT_TRUE(importing.cutColumns.isEmpty())
      << importing.cutColumns.join(QStringLiteral(", ")).toStdString();
  EXPECT_TRUE(importing.openButton);
  EXPECT_FALSE(importing.saveButton);
  EXPECT_NE(noticeText.find(file), std::string::npos) << noticeText;
  EXPECT_EQ(t.state.Favs[1].Name, "Light Defense");
  EXPECT_TRUE(t.unexpectedNotices.empty());

  QStringList left;
  for (QDirIterator it(QString::fromStdString(home.path()),
                       QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
       it.hasNext();)
    left << it.next();
  EXPECT_TRUE(left.isEmpty()) << left.join(QStringLiteral(", ")).toStdString();
}

// Ctrl+Z takes back a misclick on the armour palette wherever the keyboard is, the name box included
// (its own undo does not get the key); EXPORT T2 then writes the favourite as it was read. Ctrl+Y
// and Ctrl+Shift+Z do it again. Escape answers a question with "back to the window".
TEST(QtView, UndoRedoAndEscapeKeysWorkWhereverTheKeyboardIs) {
  Tool t;
  const std::string original = test::ReadAll(t.prefs);
  const FavTable read = t.state.Favs;
  auto* list = t.as<QListWidget>("lstFav");
  auto* name = t.as<QLineEdit>("txtName");
  Click(t.w("picArmor"));
  Click(t.w("picDrop(2)"));
  const FavTable picked = t.state.Favs;
  ASSERT_FALSE(picked == read);
  EXPECT_TRUE(list->item(0)->text().endsWith(QStringLiteral(" *"))) << "not yet in the game";

  name->setFocus();
  Settle();
  QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
  Settle();
  EXPECT_TRUE(t.state.Favs == read);
  EXPECT_FALSE(list->item(0)->text().endsWith(QStringLiteral(" *")));
  QTest::keyClick(name, Qt::Key_Y, Qt::ControlModifier);
  Settle();
  EXPECT_TRUE(t.state.Favs == picked);
  list->setFocus();
  Settle();
  QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
  Settle();
  EXPECT_TRUE(t.state.Favs == read);
  QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  Settle();
  EXPECT_TRUE(t.state.Favs == picked);
  PressKey(t.view.get(), Qt::Key_Z);  // without Ctrl: nothing
  QTest::keyClick(t.view->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
  Settle();
  EXPECT_TRUE(t.state.Favs == read);

  t.answerNoticeWithOk();
  Click(t.w("cmdExport"));
  EXPECT_EQ(test::ReadAll(t.prefs), original) << "the undone pick is written as read";

  // Unexported work before IMPORT T2: Escape goes back to the window and nothing is read.
  name->setFocus();
  Settle();
  Type(name, QStringLiteral("Kept"));
  Settle();
  const std::string typed = t.state.Favs[0].Name;
  ASSERT_NE(typed, read[0].Name);
  bool asked = false;
  t.platform->onWait.push_back([&] {
    asked = t.w("frmAsk")->isVisible();
    SaveShot(t.view.get(), "question_three_answers");
    PressKey(t.view.get(), Qt::Key_Escape);
  });
  Click(t.w("cmdImport"));
  EXPECT_TRUE(asked);
  EXPECT_FALSE(t.w("frmAsk")->isVisible());
  EXPECT_EQ(t.state.Favs[0].Name, typed);
  EXPECT_TRUE(t.unexpectedNotices.empty());
}

// The editor sizes the panel with the view's own font metrics: the wrapped message fits its label.
TEST(QtView, LongNoticesWrapAndFitTheirGrownPanel) {
  Tool t;
  const std::string longPath = t.program.path() + "/" + std::string(120, 'x') + "/exchange/FROM-THE-CLAN.KJZ";
  const std::pair<const char*, std::string> cases[] = {
      {"notice-long-path", "Successfully exported to \r\n" + longPath},
      {"notice-long-failure",
       "An unexpected error occured ?!\r\n" + t.program.path() +
           "/ALL.KJZ: not written, favourite 3: weapon slot 2 value 123 does not fit a "
           "two-digit field, and more words that need a fourth line of the panel"},
  };
  for (const auto& [shot, text] : cases) {
    SCOPED_TRACE(shot);
    int needed = 0, height = 0;
    t.answerNoticeWithOk([&, shot = shot] {
      QWidget* label = t.w("lblNotice");
      const auto* painted = dynamic_cast<PaintedControl*>(label);
      ASSERT_NE(painted, nullptr);
      needed = label->fontMetrics()
                   .boundingRect(label->rect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                                 painted->look().caption)
                   .height();
      height = label->height();
      SaveShot(t.view.get(), shot);
    });
    t.editor->ShowNotice(text);
    EXPECT_GT(needed, 0);
    EXPECT_LE(needed, height) << "every line of the message shows";
  }
  EXPECT_TRUE(t.unexpectedNotices.empty());
}

TEST(QtView, AWaitingNoticeSleepsInsteadOfSpinning) {
  Tool t;
  std::clock_t cpuStart = 0, cpuEnd = 0;
  t.platform->onWait.push_back([&] {
    cpuStart = std::clock();
    QTimer::singleShot(500, [&] {
      cpuEnd = std::clock();
      Click(t.w("cmdNoticeOK"));
    });
  });
  t.editor->ShowNotice("Wait for me");
  const double cpuMs = 1000.0 * static_cast<double>(cpuEnd - cpuStart) / CLOCKS_PER_SEC;
  // A loop that woke itself would burn the whole half second.
  EXPECT_LT(cpuMs, 100.0);
  EXPECT_FALSE(t.w("frmNotice")->isVisible());
}

// Files dragged from a file manager and let go over `target`, as the system delivers them.
void DropFiles(QWidget* target, const QStringList& paths) {
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
  data.setUrls(urls);
  data.setText(urls.first().toString());  // file managers offer the names as text too
  const QPointF at = QRectF(target->rect()).center();
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(target, &enter);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(target, &drop);
  Settle();
}

TEST(QtView, AnExchangeFileDroppedOnTheWindowIsImported) {
  Tool t;
  const std::string file = t.program.file("Geteilt J\xC3\xA4ger.kjz");  // "Geteilt Jäger.kjz"
  test::WriteAll(file, test::ReadAll(KITSMITH_TEST_DATA "/store/all_kinds.KJZ"));
  const QString path = QString::fromStdString(file);
  const FavTable before = t.state.Favs;

  // Two files are refused: nothing changes and no notice comes.
  DropFiles(t.view.get(), {path, path});
  EXPECT_TRUE(t.state.Favs == before);
  EXPECT_TRUE(t.unexpectedNotices.empty());

  // Let go over the name box, the file still goes to the window, not into the name.
  std::string noticeText;
  t.answerNoticeWithOk([&] { noticeText = t.form().lblNotice.caption; });
  DropFiles(t.w("txtName"), {path});
  EXPECT_EQ(noticeText, "Successfully imported from \r\n" + file);
  EXPECT_EQ(t.state.Favs[0].Name, "Scout#1");
  EXPECT_EQ(t.as<QListWidget>("lstFav")->item(0)->text(), QStringLiteral("01 : Scout#1 *"));
  EXPECT_EQ(t.as<QLineEdit>("txtName")->text(), QStringLiteral("Scout#1"));
  EXPECT_TRUE(t.unexpectedNotices.empty());
  ExpectMirrors(t);
}

TEST(QtView, OnlyTheBackgroundMovesTheWindow) {
  Tool t;
  // The armour palette is open, so that its green panel lies on the window too.
  Click(t.w("picArmor"));
  ASSERT_TRUE(t.w("shpDrop")->isVisible());
  struct Press {
    const char* where;  // nullptr: the bare background
    Qt::MouseButton button;
    int drags;
  };
  // The panel first: the click on IMPORT T2 shows the favourite again, which closes the panel.
  const Press presses[] = {
      {"shpDrop", Qt::LeftButton, 0}, {"shpDrop", Qt::RightButton, 0}, {nullptr, Qt::LeftButton, 1},
      {nullptr, Qt::RightButton, 1},  {"lblDesc", Qt::LeftButton, 0},  {"cmdImport", Qt::LeftButton, 0},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE(p.where ? p.where : "background");
    const int before = t.platform->drags;
    // Through the window, as the mouse does, so that Qt finds the widget under the pointer itself.
    // Between the list and the favourite view nothing but the background picture lies; the
    // palette's panel reaches a few pixels below its pictures, there too.
    QPoint at = p.where ? t.w(p.where)->mapTo(t.view.get(), QPoint(3, 3)) : QPoint(236, 300);
    if (p.where && std::string(p.where) == "shpDrop") {
      ASSERT_TRUE(t.w("shpDrop")->isVisible());
      at = QPoint(236, t.w("shpDrop")->geometry().bottom() - 2);
    }
    QTest::mousePress(t.view->windowHandle(), p.button, {}, at);
    QTest::mouseRelease(t.view->windowHandle(), p.button, {}, at);
    Settle();
    EXPECT_EQ(t.platform->drags - before, p.drags);
  }
  EXPECT_EQ(t.view->cursor().shape(), Qt::SizeAllCursor);
  EXPECT_EQ(t.w("txtName")->cursor().shape(), Qt::IBeamCursor);
  EXPECT_EQ(t.w("cmdImport")->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(t.w("picDrop(0)")->cursor().shape(), Qt::BitmapCursor);
  EXPECT_TRUE(t.unexpectedNotices.empty());
}

// The recipe of a lost name: choose a favourite, lock the list (a palette, a notice, the about
// panel), press a key. The keyboard must neither go to the name box with its text selected while
// the list is locked, nor after it is live again.
TEST(QtView, StrayKeysAroundALockNeverReachTheName) {
  using WhileLocked = std::function<void()>;
  struct Path {
    const char* name;
    const char* keyboardBack;
    std::function<void(Tool&, const WhileLocked&)> run;
  };
  const Path paths[] = {
      {"armour palette", "lstFav",
       [](Tool& t, const WhileLocked& whileLocked) {
         Click(t.w("picArmor"));
         whileLocked();
         Click(t.w("picDrop(1)"));
       }},
      {"weapon palette", "lstFav",
       [](Tool& t, const WhileLocked& whileLocked) {
         Click(t.w("picWeapon(0)"));
         whileLocked();
         Click(t.w("picDrop(1)"));  // a chaingun, which the scout may carry
       }},
      {"notice", "cmdLoadPre",
       [](Tool& t, const WhileLocked& whileLocked) {
         t.platform->onWait.push_back([&t, whileLocked] {
           whileLocked();
           Click(t.w("cmdNoticeOK"));
         });
         Click(t.w("cmdLoadPre"));  // no preset yet: a notice says so
       }},
      {"about panel", "lstFav",
       [](Tool& t, const WhileLocked& whileLocked) {
         t.platform->onWait.push_back([&t, whileLocked] {
           whileLocked();
           Click(t.w("cmdAboutDone"));
         });
         Click(t.w("imgAbout"));
       }},
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    Tool t;
    auto* list = t.as<QListWidget>("lstFav");
    auto* name = t.as<QLineEdit>("txtName");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    Settle();
    ASSERT_TRUE(list->hasFocus());
    const std::string before = t.state.Favs[1].Name;
    auto strayKeys = [&] {
      for (Qt::Key key : {Qt::Key_Delete, Qt::Key_X, Qt::Key_Backspace}) PressKey(t.view.get(), key);
    };
    bool locked = false;
    path.run(t, [&] {
      locked = !list->isEnabled();
      EXPECT_FALSE(name->hasFocus());
      EXPECT_FALSE(name->hasSelectedText());
      strayKeys();
    });
    EXPECT_TRUE(locked);
    // Back where the player left it (the list, or the button that brought the notice), where these
    // keys change nothing.
    EXPECT_TRUE(t.w(path.keyboardBack)->hasFocus());
    strayKeys();
    EXPECT_EQ(t.state.Favs[1].Name, before);
    EXPECT_EQ(name->text().toStdString(), before);
    EXPECT_FALSE(name->hasSelectedText());
    EXPECT_TRUE(t.unexpectedNotices.empty());
  }
}

TEST(QtView, ReturnPressesTheButtonOfTheOpenPanel) {
  Tool t;
  // The key alone must end each wait; the click is only the way out should it not.
  auto pressIn = [&t](Qt::Key key, const char* panel, const char* button) {
    return [&t, key, panel, button] {
      EXPECT_TRUE(t.w(panel)->isVisible());
      if (std::string(panel) == "frmNotice") SaveShot(t.view.get(), "notice_waiting_for_return");
      PressKey(t.view.get(), key);
      // The about panel closes once its wait has seen the press.
      if (t.w(panel)->isVisible() && !t.platform->waitDone()) {
        ADD_FAILURE() << panel << " is still open";
        Click(t.w(button));
      }
    };
  };
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Enter");
    t.platform->onWait.push_back(pressIn(key, "frmNotice", "cmdNoticeOK"));
    Click(t.w("cmdLoadPre"));
    t.platform->onWait.push_back(pressIn(key, "frmAbout", "cmdAboutDone"));
    Click(t.w("imgAbout"));
    EXPECT_FALSE(t.w("frmNotice")->isVisible());
    EXPECT_FALSE(t.w("frmAbout")->isVisible());
  }
  // With no panel open Return presses nothing: no wait starts, and the name stays as it was.
  auto* name = t.as<QLineEdit>("txtName");
  const std::string before = t.state.Favs[0].Name;
  name->setFocus();
  PressKey(t.view.get(), Qt::Key_Return);
  EXPECT_EQ(t.state.Favs[0].Name, before);
  EXPECT_TRUE(t.unexpectedNotices.empty());

  // The keyboard's place shows: the list's frame after a Tab, for a person to look at.
  PressKey(t.view.get(), Qt::Key_Tab);
  SaveShot(t.view.get(), "focus_after_tab");
}

// Return presses the button with the keyboard, else the open panel's default: the offer of kept work
// answered from the keyboard with each of its buttons.
TEST(QtView, ReturnPressesTheFocusedButtonElseTheDefault) {
  struct Case {
    const char* focus;
    bool taken;
  };
  for (const Case c : {Case{"cmdAskNo", false}, Case{"cmdAskYes", true}, Case{"lstFav", true}}) {
    SCOPED_TRACE(c.focus);
    bool asked = false;
    Tool t("E", [&](Tool& tool) {
      test::WriteAll(tool.program.file("unexported.KJZ"),
                     test::ReadAll(KITSMITH_TEST_DATA "/store/all_kinds.KJZ"));
      tool.platform->onWait.push_back([&tool, &asked, &c] {
        asked = tool.w("frmAsk")->isVisible();
        tool.w(c.focus)->setFocus(Qt::TabFocusReason);
        Settle();
        PressKey(tool.view.get(), Qt::Key_Return);
      });
      tool.answerNoticeWithOk();  // the kept work was taken back
    });
    EXPECT_TRUE(asked);
    const bool taken =
        std::find(t.state.FavChanged.begin(), t.state.FavChanged.end(), true) != t.state.FavChanged.end();
    EXPECT_EQ(taken, c.taken);
    if (!c.taken) t.platform->onWait.clear();  // no notice came
    EXPECT_FALSE(t.w("frmAsk")->isVisible());
    EXPECT_TRUE(t.unexpectedNotices.empty());
  }
}

TEST(QtView, TheQuestionBeforeLosingWorkAnswersAClickAndReturn) {
  for (const std::string lang : {"E", "D"}) {
    Tool t(lang);
    auto* name = t.as<QLineEdit>("txtName");
    name->setFocus();
    Type(name, QStringLiteral("!"));
    Settle();
    ASSERT_TRUE(t.state.hasUnexported());
    // The close icon answered by a click, then by Return; then the system's close request.
    for (int round = 0; round < 3; ++round) {
      const bool byKey = round == 1;
      SCOPED_TRACE(lang + (byKey ? ", Return" : ", click") + (round == 2 ? ", system close" : ""));
      // "Export first" is answered; the export then fails at its backup, so the tool stays.
      WriteFaultScope fault({WriteFault::At::Open, 0, EACCES, 0});
      std::string question, notice;
      t.platform->onWait.push_back([&] {
        EXPECT_TRUE(t.w("frmAsk")->isVisible());
        EXPECT_FALSE(t.w("cmdLaunchLAN")->isEnabled());
        question = t.form().lblAsk.caption;
        ExpectMirrors(t);
        SaveShot(t.view.get(), "question_" + lang);
        if (byKey) {
          PressKey(t.view.get(), Qt::Key_Return);
        } else {
          Click(t.w("cmdAskYes"));
        }
      });
      t.answerNoticeWithOk([&] { notice = t.form().lblNotice.caption; });
      if (round == 2) {
        t.view->close();
        Settle();
      } else {
        Click(t.w("imgEnd"));
      }
      const LangIndex index = lang == "E" ? LangEnglish : LangGerman;
      EXPECT_EQ(question, Text(Msg::AskUnexported, index));
      EXPECT_EQ(notice.substr(0, notice.find("\r\n")), Text(Msg::ExportFailed, index));
      EXPECT_EQ(fault.fired(), 1);
      EXPECT_FALSE(t.w("frmAsk")->isVisible());
      EXPECT_TRUE(t.w("cmdLaunchLAN")->isEnabled());
      EXPECT_TRUE(t.unexpectedNotices.empty());
    }
  }
}

TEST(QtView, DropDownListsShowExactlyTheirColoursAlsoInThePopup) {
  Tool t;
  struct Case {
    const char* name;
    QColor back;
  };
  const Case cases[] = {
      {"cmbPack", QColor(0, 128, 128)}, {"cmbGren", QColor(0, 0, 128)}, {"cmbLang", QColor(0, 192, 0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* combo = t.as<QComboBox>(c.name);
    ASSERT_TRUE(combo->isEnabled());
    // Inside the edge, above the text: the body of the closed list.
    EXPECT_EQ(PixelOf(combo, QPoint(2, 2)), c.back);
    EXPECT_EQ(PixelOf(combo, QPoint(combo->width() / 2, 2)), c.back);

    combo->showPopup();
    Settle();
    QAbstractItemView* popup = combo->view();
    // An entry that is not the highlighted one, at its right end, where no text reaches.
    const int row = (combo->currentIndex() + 1) % combo->count();
    const QRect entry = popup->visualRect(combo->model()->index(row, 0));
    const QPoint at =
        popup->viewport()->mapTo(popup->window(), QPoint(popup->viewport()->width() - 3, entry.center().y()));
    EXPECT_EQ(PixelOf(popup->window(), at), c.back);
    if (std::string(c.name) == "cmbPack") SaveShot(popup->window(), "popup_pack");
    combo->hidePopup();
    Settle();
  }
}

TEST(QtView, LockedControlsLookLocked) {
  Tool t;
  const char* names[] = {"cmdExport", "cmdImpFile", "cmdLaunchLAN", "txtName",
                         "cmbPack",   "cmbGren",    "cmbLang"};
  std::vector<QImage> live;
  for (const char* n : names) live.push_back(t.w(n)->grab().toImage());
  bool looked = false;
  t.answerNoticeWithOk([&] {
    looked = true;
    for (std::size_t i = 0; i < std::size(names); ++i) {
      SCOPED_TRACE(names[i]);
      EXPECT_FALSE(t.w(names[i])->isEnabled());
      EXPECT_NE(t.w(names[i])->grab().toImage(), live[i]);
    }
  });
  Click(t.w("cmdLoadPre"));
  EXPECT_TRUE(looked);
  // Unlocked, each looks live again.
  for (std::size_t i = 0; i < std::size(names); ++i)
    EXPECT_EQ(t.w(names[i])->grab().toImage(), live[i]) << names[i];
}

// The measures both views take from the model: twenty favourites fill the list, and the name sits
// as far inside its box as the model says.
TEST(QtView, TwentyRowsFillTheListAndTheNameKeepsItsInset) {
  Tool t;
  auto* list = t.as<QListWidget>("lstFav");
  ASSERT_EQ(list->count(), 20);
  const int row = static_cast<int>(t.form().lstFav.rowHeight / 15);
  const QRect last = list->visualItemRect(list->item(19));
  EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(last.height(), row);
  EXPECT_EQ(last.top(), 19 * row);
  // Under the twentieth row only what the design gives the frame (two pixels a side) and this
  // style's thinner frame leaves.
  EXPECT_GE(list->viewport()->height(), 20 * row);
  EXPECT_LE(list->viewport()->height() + 2 * list->frameWidth() - 20 * row, 4);

  // A long name is cut at the list's edge, as the Win32 list cuts it: no sideways scroll bar takes
  // the room of the twentieth row.
  t.state.Favs[19].Name = "A name much longer than the list is wide";
  t.editor->RefreshFavList();
  t.view->sync();
  Settle();
  EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
  EXPECT_EQ(list->visualItemRect(list->item(19)).top(), 19 * row);
  EXPECT_LE(list->visualItemRect(list->item(19)).bottom(), list->viewport()->height());

  // A favourite the window cannot show whole names what it cannot show, under its name.
  t.form().lstFav.pick(6);
  t.view->sync();
  Settle();
  EXPECT_TRUE(t.w("lblUnknown")->isVisible());
  EXPECT_EQ(t.form().lblUnknown.caption,
            "(?) Not shown: Purebuild, Construction Tool, M/I/S Tool, Medium Floor");
  SaveShot(t.view.get(), "long_name_and_unknown_items");

  // The first column of the name's text, in the box's own picture.
  QWidget* name = t.w("txtName");
  const QImage box = name->grab().toImage();
  const qreal ratio = name->devicePixelRatioF();
  int textLeft = -1;
  for (int x = 0; x < box.width() && textLeft < 0; ++x) {
    for (int y = box.height() / 4; y < box.height() * 3 / 4; ++y) {
      if (qGray(box.pixel(x, y)) < 100) {
        textLeft = static_cast<int>(x / ratio);
        break;
      }
    }
  }
  EXPECT_NEAR(textLeft, t.form().txtName.textInset / 15, 1.0);
}

TEST(QtView, EveryPackAndGrenadeNameIsWholeInBothLanguages) {
  for (const char* lang : {"E", "D"}) {
    SCOPED_TRACE(lang);
    Tool t(lang);
    for (const char* list : {"cmbPack", "cmbGren"}) {
      SCOPED_TRACE(list);
      auto* combo = t.as<ComboBoxWidget>(list);
      ASSERT_NE(combo, nullptr);
      int widest = 0;
      const QFontMetrics full(combo->font());
      for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        const QFont font = combo->fittedFont(text);
        // The closed list: whole, in a font still readable.
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(text), combo->textWidth()) << text.toStdString();
        EXPECT_GE(font.pointSizeF(), 7.0) << text.toStdString();
        if (full.horizontalAdvance(text) > full.horizontalAdvance(combo->itemText(widest))) widest = i;
      }
      // The popup: as wide as its entries want.
      combo->showPopup();
      Settle();
      QAbstractItemView* popup = combo->view();
      EXPECT_GE(popup->viewport()->width(), popup->sizeHintForColumn(0));
      SaveShot(popup->window(), std::string("popup_") + list + "_" + lang);
      combo->hidePopup();
      Settle();
      // The widest entry as the closed list shows it, for a person to look at.
      {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(widest);
      }
      SaveShot(combo, std::string("closed_widest_") + list + "_" + lang);
    }
  }
}

}  // namespace
}  // namespace ks::views::qt
