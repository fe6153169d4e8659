// kitsmith.exe as a player meets it: started on a temporary program folder and a copy of the
// sample game, clicked with real mouse input, its files compared byte for byte with what the
// editor writes for the same clicks. Screenshots land in the build folder for a person to look at.

#include <windows.h>

#include <gtest/gtest.h>
#include <shlobj.h>
#include <tlhelp32.h>
#include <wincodec.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "model/app_state.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"
#include "window/editor.h"
#include "window/main_form.h"

namespace ks::window {
namespace {

using test::TempDir;

std::wstring W(const std::string& s) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

std::string Settings(const std::string& game) {
  return "// [QZW]-Kitsmith v1.0\r\n// x\r\n//\r\n// Configfile\r\n//\r\n// Do not change anything at all "
         ":-)\r\n//\r\nLang=E\r\nTribes2=" +
         game + "\r\n";
}

// Waits for a condition the program reaches by itself; the bound only ends a broken run.
bool WaitFor(const std::function<bool()>& done, int seconds = 60) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::wstring ControlName(HWND w) {
  const auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropW(w, L"Kitsmith.Control")));
  if (!atom) return {};
  wchar_t name[64] = {};
  GlobalGetAtomNameW(atom, name, 64);
  return name;
}

std::wstring ClassOf(HWND w) {
  wchar_t name[64] = {};
  GetClassNameW(w, name, 64);
  return name;
}

std::wstring TextOf(HWND w) {
  wchar_t text[512] = {};
  SendMessageTimeoutW(w, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
  return text;
}

std::wstring EntryOf(HWND list, int i) {
  wchar_t text[64] = {};
  SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
  return text;
}

// The running program and the person in front of it.
class Player {
 public:
  explicit Player(const std::string& programFolder) {
    const std::wstring exe = W(programFolder + "\\kitsmith.exe");
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    std::wstring cmd = L"\"" + exe + L"\"";
    started_ = CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              W(programFolder).c_str(), &si, &pi_) != FALSE;
  }
  ~Player() {
    if (!started_) return;
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 1);
    WaitForSingleObject(pi_.hProcess, 10000);
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
  }
  bool started() const { return started_; }
  // The favourite list once the program shows it live with all twenty entries; nullptr if it never does.
  HWND favouritesShown() const {
    if (!started_ || !WaitFor([&] { return main() && control("lstFav"); })) return nullptr;
    HWND list = control("lstFav");
    const bool filled = WaitFor(
        [&] { return IsWindowEnabled(list) != FALSE && SendMessageW(list, LB_GETCOUNT, 0, 0) == 20; });
    return filled ? list : nullptr;
  }
  double cpuPercentOver(DWORD ms) const {
    auto used = [&] {
      FILETIME created, ended, kernel, user;
      GetProcessTimes(pi_.hProcess, &created, &ended, &kernel, &user);
      auto value = [](FILETIME t) {
        return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
      };
      return value(kernel) + value(user);  // 100 ns units
    };
    const ULONGLONG before = used();
    Sleep(ms);
    return static_cast<double>(used() - before) / (ms * 100.0);
  }
  bool running() const { return WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }

  // The program's top-level windows of a class.
  std::vector<HWND> topWindows(const std::wstring& cls) const {
    struct Search {
      DWORD pid;
      std::wstring cls;
      std::vector<HWND> found;
    } s{pi_.dwProcessId, cls, {}};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
          auto* search = reinterpret_cast<Search*>(p);
          DWORD pid = 0;
          GetWindowThreadProcessId(w, &pid);
          if (pid == search->pid && IsWindowVisible(w) && ClassOf(w) == search->cls)
            search->found.push_back(w);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
  }
  HWND main() const {
    auto found = topWindows(L"KitsmithWindow");
    return found.empty() ? nullptr : found.front();
  }
  HWND control(const std::string& name) const {
    struct Search {
      std::wstring name;
      HWND found = nullptr;
    } s{W(name)};
    HWND m = main();
    if (!m) return nullptr;
    EnumChildWindows(
        m,
        [](HWND w, LPARAM p) -> BOOL {
          auto* search = reinterpret_cast<Search*>(p);
          if (ControlName(w) == search->name) {
            search->found = w;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
  }
  // The window that has the program's keyboard.
  HWND focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(pi_.dwThreadId, &info) ? info.hwndFocus : nullptr;
  }
  // A key as the keyboard sends it to the window that has the keyboard.
  void key(WPARAM vk) const {
    HWND target = focus();
    PostMessageW(target, WM_KEYDOWN, vk, 1);
    PostMessageW(target, WM_KEYUP, vk, 1 | (3u << 30));
  }
  // A key with Ctrl (and Shift) held, through the system's input to the program's window.
  void ctrlKey(WORD vk, bool shift = false) const {
    SetForegroundWindow(main());
    std::vector<INPUT> in;
    auto add = [&in](WORD k, bool up) {
      INPUT i{};
      i.type = INPUT_KEYBOARD;
      i.ki.wVk = k;
      i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
      in.push_back(i);
    };
    add(VK_CONTROL, false);
    if (shift) add(VK_SHIFT, false);
    add(vk, false);
    add(vk, true);
    if (shift) add(VK_SHIFT, true);
    add(VK_CONTROL, true);
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
  }
  void type(const std::wstring& text) const {
    HWND target = focus();
    for (wchar_t ch : text) PostMessageW(target, WM_CHAR, ch, 1);
  }
  // Clicks a control that its window paints, at the middle of where the model puts it. The scale
  // is the program's own, read off its window: this process may see another dpi than the program.
  void clickPainted(const Form& layout, const Control& c) const {
    HWND m = main();
    ASSERT_NE(m, nullptr);
    RECT client;
    GetClientRect(m, &client);
    const double scale = client.right / layout.width;
    clickAt(m, POINT{static_cast<LONG>((c.left + c.width / 2) * scale),
                     static_cast<LONG>((c.top + c.height / 2) * scale)});
  }
  bool shown(const std::string& name) const {
    HWND w = control(name);
    return w && IsWindowVisible(w);
  }
  // The open palette's green shows on the screen inside the edge of `shape` (a painted control).
  bool showsPalette(const Form& layout, const Control& shape) const {
    HWND m = main();
    if (!m) return false;
    RECT client;
    GetClientRect(m, &client);
    const double scale = client.right / layout.width;
    POINT p{static_cast<LONG>((shape.left + 4 * 15) * scale),
            static_cast<LONG>((shape.top + 4 * 15) * scale)};
    ClientToScreen(m, &p);
    HDC screen = GetDC(nullptr);
    const COLORREF seen = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    return seen == RGB(shape.back.r, shape.back.g, shape.back.b);
  }

  // A left click on a window at a point of its client area, as the mouse sends it.
  static void clickAt(HWND w, POINT p) {
    const LPARAM at = MAKELPARAM(p.x, p.y);
    PostMessageW(w, WM_MOUSEMOVE, 0, at);
    PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(w, WM_LBUTTONUP, 0, at);
  }
  // Clicks a control's window at a point inside it (the centre by default).
  void click(const std::string& name, int x = -1, int y = -1) const {
    HWND w = control(name);
    ASSERT_NE(w, nullptr) << name;
    RECT r;
    GetClientRect(w, &r);
    clickAt(w, POINT{x < 0 ? r.right / 2 : x, y < 0 ? r.bottom / 2 : y});
  }
  // Files dropped on the window as the shell drops them: a DROPFILES block, its handle posted.
  void drop(const std::vector<std::string>& paths) const {
    std::wstring names;
    for (const std::string& p : paths) names += W(p) + L'\0';
    names += L'\0';
    std::string block(sizeof(DROPFILES), '\0');
    auto* files = reinterpret_cast<DROPFILES*>(block.data());
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    block.append(reinterpret_cast<const char*>(names.data()), names.size() * sizeof(wchar_t));
    HGLOBAL handle = nullptr;
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")) {
      // Windows copies a posted drop's block into the receiving program; Wine does not, and the
      // handle would name some block of the program's own. So the block goes straight into the
      // program's memory, where a fixed global block is its own address.
      void* at =
          VirtualAllocEx(pi_.hProcess, nullptr, block.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
      ASSERT_NE(at, nullptr);
      ASSERT_TRUE(WriteProcessMemory(pi_.hProcess, at, block.data(), block.size(), nullptr));
      handle = at;
    } else {
      handle = GlobalAlloc(GHND, block.size());
      ASSERT_NE(handle, nullptr);
      std::memcpy(GlobalLock(handle), block.data(), block.size());
      GlobalUnlock(handle);
    }
    ASSERT_TRUE(PostMessageW(main(), WM_DROPFILES, reinterpret_cast<WPARAM>(handle), 0));
  }
  // Presses the notice's OK once the notice is up and waits until it is gone.
  void answerNotice() const {
    ASSERT_TRUE(WaitFor([&] { return shown("frmNotice"); })) << "no notice";
    click("cmdNoticeOK");
    ASSERT_TRUE(WaitFor([&] { return !shown("frmNotice"); })) << "the notice stays";
  }

  // The window as it is on the screen, as a PNG.
  // `also`: a window of the program outside the main window to take in too (an open list).
  void screenshot(const std::string& name, HWND also = nullptr) const {
    HWND m = main();
    ASSERT_NE(m, nullptr);
    // Everything the program has to do is done and painted before the picture is taken.
    WaitForInputIdle(pi_.hProcess, 10000);
    RedrawWindow(m, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    WaitForInputIdle(pi_.hProcess, 10000);
    // Wine hands a painted window to the display a moment later; only the picture depends on it.
    Sleep(300);
    RECT r;
    GetWindowRect(m, &r);
    if (also) {
      RECT extra;
      GetWindowRect(also, &extra);
      UnionRect(&r, &r, &extra);
    }
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    SelectObject(mem, old);
    std::filesystem::create_directories(KITSMITH_SHOTS_DIR);
    const char* tag = std::getenv("KITSMITH_SHOT_TAG");
    const std::wstring path = W(std::string(KITSMITH_SHOTS_DIR) + "/" + name +
                                (tag && *tag ? std::string("_") + tag : "") + ".png");
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapEncoder* encoder = nullptr;
    IWICBitmapFrameEncode* frame = nullptr;
    bool ok = SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_PPV_ARGS(&factory))) &&
              SUCCEEDED(factory->CreateStream(&stream)) &&
              SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
              SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
              SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
              SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
              SUCCEEDED(frame->SetSize(static_cast<UINT>(w), static_cast<UINT>(h)));
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
    ok = ok && SUCCEEDED(frame->SetPixelFormat(&format)) &&
         SUCCEEDED(frame->WritePixels(static_cast<UINT>(h), static_cast<UINT>(w * 4),
                                      static_cast<UINT>(w * h * 4), static_cast<BYTE*>(bits))) &&
         SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    if (frame) frame->Release();
    if (encoder) encoder->Release();
    if (stream) stream->Release();
    if (factory) factory->Release();
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(ok) << "screenshot " << name;
  }

 private:
  PROCESS_INFORMATION pi_{};
  bool started_ = false;
};

// A program folder with the program, its read-me and settings, and a copy of the sample game.
struct Install {
  TempDir programDir, gameDir;
  std::string game = gameDir.path() + "\\Tribes2";
  std::string prefs = game + "\\gamedata\\base\\prefs\\ClientPrefs.cs";

  Install() {
    test::CopySampleGame(game);
    const std::filesystem::path exe(KITSMITH_EXE);
    std::filesystem::copy_file(exe, std::filesystem::path(W(programDir.file("kitsmith.exe"))));
    std::filesystem::copy_file(exe.parent_path() / "readme.txt",
                               std::filesystem::path(W(programDir.file("readme.txt"))));
    test::WriteAll(programDir.file("kitsmith.dat"), Settings(game + "\\"));
  }
};

// The window's layout once a palette is open: the pictures are painted where the model puts them,
// so an editor of the test's own, on a copy of the sample game, opens the same palette. The places
// depend on which palette is open only, never on the favourite.
class PaletteLayout {
 public:
  explicit PaletteLayout(const std::function<void(MainForm&)>& open)
      : platform_(install_.programDir.path()), editor_(state_, platform_) {
    editor_.Form_Load();
    open(editor_.form());
  }
  const MainForm& form() { return editor_.form(); }

 private:
  Install install_;
  AppState state_;
  test::FakePlatform platform_;
  Editor editor_;
};

// The program's file or folder dialog once it is up, and the box its name is typed into.
HWND DialogOf(const Player& player) {
  HWND dialog = nullptr;
  EXPECT_TRUE(WaitFor([&] {
    auto found = player.topWindows(L"#32770");
    dialog = found.empty() ? nullptr : found.front();
    return dialog != nullptr;
  })) << "no dialog";
  return dialog;
}

HWND NameBoxOf(HWND dialog) {
  HWND nameBox = nullptr;
  EnumChildWindows(
      dialog,
      [](HWND w, LPARAM p) -> BOOL {
        if (ClassOf(w) == L"Edit" && IsWindowVisible(w)) {
          *reinterpret_cast<HWND*>(p) = w;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&nameBox));
  return nameBox;
}

class Win32Window : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  }
};

TEST_F(Win32Window, EditsExportsAndTradesLikeTheEditorItMirrors) {
  Install install;
  Player player(install.programDir.path());
  ASSERT_TRUE(player.started());
  ASSERT_TRUE(WaitFor([&] { return player.main() && player.control("lstFav"); })) << "no window";
  HWND list = player.control("lstFav");
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) == 20; }));
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(list) != FALSE; }));
  player.screenshot("win32_main_english");
  const std::string original = test::ReadAll(install.prefs);

  // Twenty entries fill the list, each as high as the model's row height at this dpi.
  const int entry = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  const MainForm design;
  EXPECT_EQ(entry, static_cast<int>(design.lstFav.rowHeight * GetDpiForWindow(list) / 1440.0));
  RECT inside;
  GetClientRect(list, &inside);
  // Row 20 stays clear of the frame, with less than half a row to spare.
  EXPECT_GE(inside.bottom - 20 * entry, 1);
  EXPECT_LT(inside.bottom - 20 * entry, entry / 2);

  // The second favourite, clicked in the list.
  player.click("lstFav", 20, entry + entry / 2 + 2);
  ASSERT_TRUE(WaitFor([&] { return TextOf(player.control("txtName")) == L"Light Defense"; }, 10))
      << "selected " << SendMessageW(list, LB_GETCURSEL, 0, 0) << ", name length "
      << TextOf(player.control("txtName")).size() << ", entry height " << entry;

  // Armour palette: Juggernaut.
  PaletteLayout armour([](MainForm& f) { f.picArmor.click(); });
  auto armourShown = [&] { return player.showsPalette(armour.form(), armour.form().shpDrop); };
  player.clickPainted(design, design.picArmor);
  ASSERT_TRUE(WaitFor(armourShown));
  player.screenshot("win32_palette_armour");
  player.clickPainted(armour.form(), armour.form().picDrop(2));
  ASSERT_TRUE(WaitFor([&] { return !armourShown(); }));

  // Weapon palette: the sniper rifle is refused with a notice, then the chaingun is taken.
  PaletteLayout weapons([](MainForm& f) { f.picWeapon(0).click(); });
  auto weaponsShown = [&] { return player.showsPalette(weapons.form(), weapons.form().shpDrop); };
  player.clickPainted(design, design.picWeapon(0));
  ASSERT_TRUE(WaitFor(weaponsShown));
  EXPECT_FALSE(IsWindowEnabled(list));
  player.screenshot("win32_palette_weapon");
  player.clickPainted(weapons.form(), weapons.form().picDrop(9));
  ASSERT_TRUE(WaitFor([&] { return player.shown("frmNotice"); }));
  player.screenshot("win32_notice");
  player.answerNotice();
  player.clickPainted(design, design.picWeapon(0));
  ASSERT_TRUE(WaitFor(weaponsShown));
  player.clickPainted(weapons.form(), weapons.form().picDrop(1));
  ASSERT_TRUE(WaitFor([&] { return !weaponsShown(); }));

  // The shield pack, clicked in the pack list's open list.
  HWND packs = player.control("cmbPack");
  player.click("cmbPack");
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(packs, CB_GETDROPPEDSTATE, 0, 0) != 0; }))
      << "the list stays closed";
  HWND open = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    auto found = player.topWindows(L"ComboLBox");
    open = found.empty() ? nullptr : found.front();
    return open != nullptr;
  }));
  player.screenshot("win32_pack_list", open);
  const int packEntry = static_cast<int>(SendMessageW(packs, CB_GETITEMHEIGHT, 0, 0));
  const int topEntry = static_cast<int>(SendMessageW(open, LB_GETTOPINDEX, 0, 0));
  Player::clickAt(open, POINT{20, (4 - topEntry) * packEntry + packEntry / 2});
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(packs, CB_GETCURSEL, 0, 0) == 4; }))
      << SendMessageW(packs, CB_GETCURSEL, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(packs, CB_GETDROPPEDSTATE, 0, 0) == 0; }));
  player.screenshot("win32_pack");

  // EXPORT T2 and its notice.
  player.click("cmdExport");
  player.answerNotice();

  // EXPORT FILE, a new name typed into the file dialog.
  player.click("cmdExpFile");
  HWND dialog = DialogOf(player);
  ASSERT_NE(dialog, nullptr);
  player.screenshot("win32_file_dialog", dialog);
  wchar_t title[128] = {};
  GetWindowTextW(dialog, title, 128);
  EXPECT_EQ(std::wstring(title), L"Select a File");
  HWND nameBox = NameBoxOf(dialog);
  ASSERT_NE(nameBox, nullptr);
  SendMessageW(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"traded"));
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  player.answerNotice();
  const std::string traded = install.programDir.file("TRADED.KJZ");
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(std::filesystem::path(W(traded))); }));

  // The same clicks on the editor itself, with a scripted desktop.
  Install expected;
  AppState state;
  test::FakePlatform platform(expected.programDir.path());
  Editor editor(state, platform);
  MainForm& f = editor.form();
  auto ok = [&] { platform.actions.push_back([&] { f.cmdNoticeOK.click(); }); };
  editor.Form_Load();
  f.lstFav.pick(1);
  f.picArmor.click();
  f.picDrop(2).click();
  f.picWeapon(0).click();
  ok();
  f.picDrop(9).click();
  f.picWeapon(0).click();
  f.picDrop(1).click();
  f.cmbPack.pick(4);
  ok();
  editor.cmdExport_Click();
  platform.pickAnswers.push_back(expected.programDir.file("traded"));
  ok();
  editor.cmdExpFile_Click();

  const std::string written = test::ReadAll(install.prefs);
  EXPECT_NE(written, original);
  EXPECT_EQ(written, test::ReadAll(expected.prefs));
  EXPECT_EQ(test::ReadAll(install.programDir.file("ClientPrefs_BACKUP.cs")), original);
  EXPECT_EQ(test::ReadAll(traded), test::ReadAll(expected.programDir.file("TRADED.KJZ")));
  EXPECT_TRUE(player.running());
}

TEST_F(Win32Window, FirstStartAsksForTheGameFolderInTheFolderBrowser) {
  Install install;
  std::filesystem::remove(std::filesystem::path(W(install.programDir.file("kitsmith.dat"))));
  Player player(install.programDir.path());
  ASSERT_TRUE(player.started());
  // The welcome notice, then the folder browser, in which the folder is typed.
  ASSERT_TRUE(WaitFor([&] { return player.main() && player.shown("frmNotice"); })) << "no welcome notice";
  player.answerNotice();
  HWND dialog = DialogOf(player);
  ASSERT_NE(dialog, nullptr);
  wchar_t title[128] = {};
  GetWindowTextW(dialog, title, 128);
  EXPECT_EQ(std::wstring(title), L"Show me your TRIBES-2 ROOT(!)-directory !");
  player.screenshot("win32_folder_browser", dialog);
  HWND nameBox = NameBoxOf(dialog);
  ASSERT_NE(nameBox, nullptr);
  SendMessageW(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(W(install.game).c_str()));
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);

  HWND list = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    list = player.control("lstFav");
    return list && IsWindowVisible(player.main()) && IsWindowEnabled(list) &&
           SendMessageW(list, LB_GETCOUNT, 0, 0) == 20;
  })) << "the window did not open on the chosen game";
  EXPECT_EQ(TextOf(player.control("txtName")), L"Scout Sniper");  // as the game shows it
  const std::string settings = test::ReadAll(install.programDir.file("kitsmith.dat"));
  EXPECT_NE(settings.find("Tribes2=" + install.game), std::string::npos) << settings;
  EXPECT_TRUE(player.running());
}

// The folder browser opens beside the folder last stored, here the game's own folder: Open with
// nothing typed takes the folder it shows.
TEST_F(Win32Window, FolderBrowserAcceptsTheFolderItShows) {
  Install install;
  test::WriteAll(install.programDir.file("kitsmith.dat"), Settings(install.game + "\\Moved\\"));
  Player player(install.programDir.path());
  ASSERT_TRUE(player.started());
  ASSERT_TRUE(WaitFor([&] { return player.main() && player.shown("frmNotice"); })) << "no notice";
  player.answerNotice();
  HWND dialog = DialogOf(player);
  ASSERT_NE(dialog, nullptr);
  HWND nameBox = NameBoxOf(dialog);
  ASSERT_NE(nameBox, nullptr);
  EXPECT_TRUE(WaitFor([&] { return TextOf(nameBox) == W(install.game); })) << TextOf(nameBox).size();
  player.screenshot("win32_folder_browser_shows_the_game", dialog);
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  HWND list = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    list = player.control("lstFav");
    return list && IsWindowVisible(player.main()) && IsWindowEnabled(list) &&
           SendMessageW(list, LB_GETCOUNT, 0, 0) == 20;
  })) << "Open with nothing typed did not take the folder shown";
  const std::string settings = test::ReadAll(install.programDir.file("kitsmith.dat"));
  EXPECT_NE(settings.find("Tribes2=" + install.game), std::string::npos) << settings;
}

TEST_F(Win32Window, KeyboardNamesPanelsAndLockedControls) {
  Install install;
  // A name longer than a player may type, as another tool may have stored it.
  const std::string longName = "Light Defense, long edition";
  std::string prefs = test::ReadAll(install.prefs);
  const std::size_t at = prefs.find("\"Light Defense\"");
  ASSERT_NE(at, std::string::npos);
  prefs.replace(at + 1, 13, longName);
  test::WriteAll(install.prefs, prefs);
  Player player(install.programDir.path());
  HWND list = player.favouritesShown();
  ASSERT_NE(list, nullptr) << "no window with the twenty favourites";
  const MainForm layout;

  // The long name is shown whole; typing cannot lengthen it, deleting works.
  HWND name = player.control("txtName");
  const int entryHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  player.click("lstFav", 20, entryHeight + entryHeight / 2 + 2);
  const std::wstring wideLong = W(longName);
  ASSERT_TRUE(WaitFor([&] { return TextOf(name) == wideLong; }));
  player.click("txtName");
  ASSERT_TRUE(WaitFor([&] { return player.focus() == name; }));
  player.key(VK_END);
  player.type(L"x\b");
  const std::wstring shorter = wideLong.substr(0, wideLong.size() - 1);
  ASSERT_TRUE(WaitFor([&] { return TextOf(name) == shorter; })) << TextOf(name).size();
  // The list follows once the edit has reached the editor.
  EXPECT_TRUE(WaitFor([&] { return EntryOf(list, 1) == L"02 : " + shorter + L" *"; }, 10))
      << EntryOf(list, 1).size();
  player.click("lstFav", 20, entryHeight / 2 + 2);
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(list, LB_GETCURSEL, 0, 0) == 0; }));

  // Typing: eighteen characters at most, stored as the system's ANSI bytes ('?' for what it lacks).
  player.click("txtName");
  ASSERT_TRUE(WaitFor([&] { return player.focus() == name; }));
  player.key(VK_END);
  player.type(std::wstring(TextOf(name).size(), L'\b'));
  ASSERT_TRUE(WaitFor([&] { return TextOf(name).empty(); }));
  player.type(L"Caf\u00e9 \u03a9 ABCDEFGHIJKLMNOP");
  ASSERT_TRUE(WaitFor([&] { return TextOf(name) == L"Caf\u00e9 ? ABCDEFGHIJK"; }))
      << "shown: " << TextOf(name).size();
  EXPECT_TRUE(WaitFor([&] { return EntryOf(list, 0) == L"01 : Caf\u00e9 ? ABCDEFGHIJK *"; }, 10))
      << EntryOf(list, 0).size();

  // Tab moves the keyboard on to another control that takes it.
  player.key(VK_TAB);
  ASSERT_TRUE(WaitFor([&] { return player.focus() != name; }));
  EXPECT_TRUE(IsWindowEnabled(player.focus()) && IsWindowVisible(player.focus()));
  player.click("txtName");
  ASSERT_TRUE(WaitFor([&] { return player.focus() == name; }));

  // Locking the name box while it has the keyboard hands the keyboard to the window itself, so
  // that no stray key can replace the name.
  PaletteLayout weapons([](MainForm& f) { f.picWeapon(0).click(); });
  auto weaponsShown = [&] { return player.showsPalette(weapons.form(), weapons.form().shpDrop); };
  player.clickPainted(layout, layout.picWeapon(0));
  ASSERT_TRUE(WaitFor(weaponsShown));
  EXPECT_FALSE(IsWindowEnabled(name));
  EXPECT_EQ(player.focus(), player.main());
  player.clickPainted(weapons.form(), weapons.form().picDrop(0));
  ASSERT_TRUE(WaitFor([&] { return !weaponsShown(); }));

  // The about panel opens from its painted icon and Return presses its button.
  player.clickPainted(layout, layout.imgAbout);
  ASSERT_TRUE(WaitFor([&] { return player.shown("frmAbout"); }));
  player.screenshot("win32_about");
  ASSERT_TRUE(WaitFor([&] { return player.focus() == player.control("cmdAboutDone"); }));
  player.key(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return !player.shown("frmAbout"); }));
  EXPECT_TRUE(IsWindowEnabled(list));

  // EXPORT T2: its notice's OK answers Return too; the typed name is in the game's file.
  player.click("cmdExport");
  ASSERT_TRUE(WaitFor([&] { return player.shown("frmNotice"); }));
  ASSERT_TRUE(WaitFor([&] { return player.focus() == player.control("cmdNoticeOK"); }));
  // For the person reading the log, not checked: what a waiting notice costs.
  std::cout << "processor while a notice waits: " << player.cpuPercentOver(1000) << " % of one core\n";
  player.key(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return !player.shown("frmNotice"); }));
  // The name's colour code, which the box does not show, stayed in front of the typed text.
  EXPECT_NE(test::ReadAll(install.prefs).find("$pref::FavNames0 = \"\\c2Caf\xE9 ? ABCDEFGHIJK\";"),
            std::string::npos);

  // Quotes and a backslash go to the game with its escapes and come back from it as typed.
  const std::wstring quoted = L"Say \"hi\" \\o/";
  player.click("txtName");
  ASSERT_TRUE(WaitFor([&] { return player.focus() == name; }));
  player.key(VK_END);
  player.type(std::wstring(TextOf(name).size(), L'\b'));
  ASSERT_TRUE(WaitFor([&] { return TextOf(name).empty(); }));
  player.type(quoted);
  ASSERT_TRUE(WaitFor([&] { return EntryOf(list, 0) == L"01 : " + quoted + L" *"; }, 10))
      << EntryOf(list, 0).size();
  player.click("cmdExport");
  player.answerNotice();
  ASSERT_TRUE(WaitFor([&] {
    return test::ReadAll(install.prefs).find(R"($pref::FavNames0 = "\c2Say \"hi\" \\o/";)") !=
           std::string::npos;
  }));
  player.click("lstFav", 20, entryHeight + entryHeight / 2 + 2);
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(list, LB_GETCURSEL, 0, 0) == 1; }));
  player.click("cmdImport");
  ASSERT_TRUE(WaitFor([&] { return SendMessageW(list, LB_GETCURSEL, 0, 0) == 0 && TextOf(name) == quoted; }))
      << TextOf(name).size();
  EXPECT_EQ(EntryOf(list, 0), L"01 : " + quoted);
  EXPECT_TRUE(player.running());
}

// Ends every process of that program name.
void EndProcessesNamed(const std::wstring& name) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (_wcsicmp(entry.szExeFile, name.c_str()) != 0) continue;
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID)) {
      TerminateProcess(process, 0);
      WaitForSingleObject(process, 5000);
      CloseHandle(process);
    }
  }
  CloseHandle(snapshot);
}

// Changes the name of favourite 1 by typing, as a player would, and waits until the editor has it.
void ChangeFirstName(const Player& player, HWND list) {
  HWND name = player.control("txtName");
  player.click("txtName");
  ASSERT_TRUE(WaitFor([&] { return player.focus() == name; }));
  player.key(VK_END);
  player.type(L"!");
  // The entry carries the mark of what is not yet in the game.
  ASSERT_TRUE(WaitFor([&] { return EntryOf(list, 0).ends_with(L"! *"); }, 10)) << EntryOf(list, 0).size();
}

TEST_F(Win32Window, UnexportedWorkIsAskedForOrKeptAndALaunchNeedsTheGame) {
  const MainForm layout;
  // No tribes2.exe in the sample: the launch says so and the tool stays, changes and all.
  {
    Install install;
    Player player(install.programDir.path());
    HWND list = player.favouritesShown();
    ASSERT_NE(list, nullptr) << "no window with the twenty favourites";
    ChangeFirstName(player, list);
    player.click("cmdLaunchLAN");
    ASSERT_TRUE(WaitFor([&] { return player.shown("frmNotice"); }));
    EXPECT_FALSE(player.shown("frmAsk")) << "nothing to start, nothing to ask";
    player.screenshot("win32_launch_without_the_game");
    player.answerNotice();
    Sleep(300);
    EXPECT_TRUE(player.running());
  }
  // The close icon with a change: the question; a click on "discard" ends the tool, the game's
  // file untouched.
  {
    Install install;
    const std::string before = test::ReadAll(install.prefs);
    Player player(install.programDir.path());
    HWND list = player.favouritesShown();
    ASSERT_NE(list, nullptr);
    ChangeFirstName(player, list);
    player.clickPainted(layout, layout.imgEnd);
    ASSERT_TRUE(WaitFor([&] { return player.shown("frmAsk"); })) << "no question";
    EXPECT_FALSE(IsWindowEnabled(list));
    player.screenshot("win32_question");
    EXPECT_TRUE(player.running());
    // Escape: back to the window, nothing done.
    player.key(VK_ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return !player.shown("frmAsk") && IsWindowEnabled(list); })) << "Escape";
    EXPECT_TRUE(player.running());
    player.clickPainted(layout, layout.imgEnd);
    ASSERT_TRUE(WaitFor([&] { return player.shown("frmAsk"); })) << "no question";
    player.click("cmdAskNo");
    EXPECT_TRUE(WaitFor([&] { return !player.running(); }, 20));
    EXPECT_EQ(test::ReadAll(install.prefs), before);
  }
  // Tab to the second answer: Return presses the button with the keyboard, not the default one.
  {
    Install install;
    const std::string before = test::ReadAll(install.prefs);
    Player player(install.programDir.path());
    HWND list = player.favouritesShown();
    ASSERT_NE(list, nullptr);
    ChangeFirstName(player, list);
    player.clickPainted(layout, layout.imgEnd);
    ASSERT_TRUE(WaitFor([&] { return player.shown("frmAsk"); })) << "no question";
    ASSERT_TRUE(WaitFor([&] { return player.focus() == player.control("cmdAskYes"); }));
    // Tab walks the three answers; on to the second.
    for (int n = 0; n < 3 && player.focus() != player.control("cmdAskNo"); ++n) {
      HWND from = player.focus();
      player.key(VK_TAB);
      ASSERT_TRUE(WaitFor([&] { return player.focus() != from; }));
    }
    ASSERT_EQ(player.focus(), player.control("cmdAskNo"));
    player.key(VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return !player.running(); }, 20));
    EXPECT_EQ(test::ReadAll(install.prefs), before) << "discarded, not exported";
  }
  // The system's close request: Return takes the default answer, the export, then the tool ends.
  {
    Install install;
    Player player(install.programDir.path());
    HWND list = player.favouritesShown();
    ASSERT_NE(list, nullptr);
    ChangeFirstName(player, list);
    PostMessageW(player.main(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return player.shown("frmAsk"); })) << "no question";
    ASSERT_TRUE(WaitFor([&] { return player.focus() == player.control("cmdAskYes"); }));
    player.key(VK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return player.shown("frmNotice"); })) << "no export notice";
    ASSERT_TRUE(WaitFor([&] { return player.focus() == player.control("cmdNoticeOK"); }));
    player.key(VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return !player.running(); }, 20));
    EXPECT_NE(test::ReadAll(install.prefs).find("!\";"), std::string::npos) << "the change was exported";
  }
  // The session ends: no question, the work is kept beside the program.
  {
    Install install;
    Player player(install.programDir.path());
    HWND list = player.favouritesShown();
    ASSERT_NE(list, nullptr);
    ChangeFirstName(player, list);
    SendMessageTimeoutW(player.main(), WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    PostMessageW(player.main(), WM_ENDSESSION, TRUE, 0);
    EXPECT_TRUE(WaitFor([&] { return !player.running(); }, 20));
    EXPECT_NE(test::ReadAll(install.programDir.file("unexported.KJZ")).find("!"), std::string::npos);
  }
  // With the game's program there (a stand-in), the launch starts it and the tool ends; nothing
  // was changed, so nothing is asked. Last: while the stand-in runs, an export is refused.
  {
    Install install;
    std::filesystem::copy_file(std::filesystem::path(KITSMITH_STAND_IN),
                               std::filesystem::path(W(install.game + "\\gamedata\\tribes2.exe")));
    Player player(install.programDir.path());
    ASSERT_NE(player.favouritesShown(), nullptr);
    player.click("cmdLaunchLAN");
    EXPECT_TRUE(WaitFor([&] { return !player.running(); }, 20)) << "the tool stays after the game started";
    EXPECT_FALSE(player.shown("frmAsk"));
    // The tool ends only once the shell has started the program; the stand-in may still run.
    EndProcessesNamed(L"tribes2.exe");
  }
}

TEST_F(Win32Window, OneExchangeFileDroppedOnTheWindowIsImported) {
  Install install;
  TempDir mail;
  // As a chat or mail program saves it: any case, any letters, deep in a folder, so that the
  // notice naming it needs more than one line for the path.
  const std::string folder = mail.file("Downloads from the clan chat, saved by week") +
                             "\\Week 49 - base defence and flag runner loadouts";
  std::filesystem::create_directories(std::filesystem::path(W(folder)));
  const std::string traded = folder + "\\Tausch J\xC3\xA4ger.kjz";
  test::WriteAll(traded, test::ReadAll(KITSMITH_TEST_DATA "/store/all_kinds.KJZ"));
  Player player(install.programDir.path());
  HWND list = player.favouritesShown();
  ASSERT_NE(list, nullptr) << "no window with the twenty favourites";
  auto entry = [&](int i) { return EntryOf(list, i); };
  const std::wstring first = entry(0);

  // Two files at once are refused without a word. The list click after it is handled after it,
  // so once its name is shown the drop has had its turn.
  HWND name = player.control("txtName");
  const std::wstring firstName = TextOf(name);
  player.drop({traded, traded});
  const int entryHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  player.click("lstFav", 20, 4 * entryHeight + entryHeight / 2 + 2);
  ASSERT_TRUE(WaitFor([&] { return TextOf(name) != firstName; }));
  EXPECT_FALSE(player.shown("frmNotice"));
  EXPECT_EQ(entry(0), first);

  player.drop({traded});
  ASSERT_TRUE(WaitFor([&] { return player.shown("frmNotice"); })) << "the drop was not taken";
  player.screenshot("win32_dropped");
  player.answerNotice();
  // The file's favourites replace the list; the chosen one stays chosen, now with the file's name.
  ASSERT_TRUE(WaitFor([&] { return entry(0) == L"01 : Scout#1 *" && IsWindowEnabled(list); }, 10))
      << entry(0).size();
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 4);
  EXPECT_EQ(TextOf(name), L"J\u00e4ger");
  EXPECT_TRUE(player.running());
}

// A misclick on the armour palette taken back with Ctrl+Z, wherever the keyboard is (the name box
// too); EXPORT T2 then writes the favourite as it was read. Ctrl+Y does it again.
TEST_F(Win32Window, CtrlZTakesBackAPickAndCtrlYDoesItAgain) {
  Install install;
  Player player(install.programDir.path());
  HWND list = player.favouritesShown();
  ASSERT_NE(list, nullptr) << "no window with the twenty favourites";
  const std::string original = test::ReadAll(install.prefs);
  const std::wstring read = EntryOf(list, 0);
  auto marked = [&] {
    const std::wstring e = EntryOf(list, 0);
    return e.size() > 2 && e.compare(e.size() - 2, 2, L" *") == 0;
  };
  const MainForm design;
  PaletteLayout armour([](MainForm& f) { f.picArmor.click(); });
  player.clickPainted(design, design.picArmor);
  ASSERT_TRUE(WaitFor([&] { return player.showsPalette(armour.form(), armour.form().shpDrop); }));
  player.clickPainted(armour.form(), armour.form().picDrop(2));
  ASSERT_TRUE(WaitFor(marked)) << "the pick is not yet in the game";
  player.screenshot("win32_not_yet_in_the_game");

  player.click("txtName");
  ASSERT_TRUE(WaitFor([&] { return player.focus() == player.control("txtName"); }));
  player.ctrlKey('Z');
  ASSERT_TRUE(WaitFor([&] { return EntryOf(list, 0) == read; }, 10)) << "Ctrl+Z in the name box";
  player.ctrlKey('Y');
  ASSERT_TRUE(WaitFor(marked, 10)) << "Ctrl+Y";
  player.ctrlKey('Z');
  ASSERT_TRUE(WaitFor([&] { return EntryOf(list, 0) == read; }, 10));

  player.click("cmdExport");
  player.answerNotice();
  EXPECT_EQ(test::ReadAll(install.prefs), original) << "the undone pick is written as read";
  EXPECT_TRUE(player.running());
}

}  // namespace
}  // namespace ks::window
