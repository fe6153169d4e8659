#include "views/win32/platform.h"

#include <mmsystem.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "misc/shell_map.h"
#include "views/win32/com.h"
#include "views/win32/system_dll.h"
#include "views/win32/text.h"
#include "views/win32/view.h"

namespace ks::views::win32 {
namespace {

std::string ModuleFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t cut = path.find_last_of(L"\\/");
  if (cut == std::wstring::npos) return {};
  // A drive's root keeps its separator.
  std::wstring folder = path.substr(0, cut);
  if (folder.size() == 2 && folder[1] == L':') folder += L'\\';
  return Narrow(folder);
}

DWORD WINAPI PlayBeep(void*) {
  // Played to its end on this thread, so that quit() can wait until it has been heard.
  using PlaySoundProc = BOOL(WINAPI*)(LPCWSTR, HMODULE, DWORD);
  const auto play = SystemProc<PlaySoundProc>(L"winmm.dll", "PlaySoundW");
  if (!play || !play(reinterpret_cast<LPCWSTR>(SND_ALIAS_SYSTEMDEFAULT), nullptr,
                     SND_ALIAS_ID | SND_SYNC | SND_NODEFAULT)) {
    MessageBeep(MB_OK);
  }
  return 0;
}

// The folder a dialog opens in; ignored when it does not exist.
void StartIn(IFileDialog* dialog, const std::string& folder) {
  if (folder.empty()) return;
  using Parse = HRESULT(WINAPI*)(PCWSTR, IBindCtx*, REFIID, void**);
  const auto parse = SystemProc<Parse>(L"shell32.dll", "SHCreateItemFromParsingName");
  Com<IShellItem> item;
  if (parse && SUCCEEDED(parse(Widen(folder).c_str(), nullptr, IID_PPV_ARGS(item.put())))) {
    dialog->SetFolder(item.get());
  }
}

// Puts the folder the picker shows into its name box, so that Open with nothing typed picks the folder
// shown, as a player expects: Wine's picker otherwise does nothing then. Lives for one run of the
// dialog, which holds it only between Advise and Unadvise.
// A COM interface has no virtual destructor: its objects end through Release, never through delete.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class ShownFolderAsName final : public IFileDialogEvents {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (riid == IID_IUnknown || riid == IID_IFileDialogEvents) {
      *out = static_cast<IFileDialogEvents*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs_; }
  HRESULT STDMETHODCALLTYPE OnFolderChange(IFileDialog* dialog) override {
    Com<IShellItem> folder;
    PWSTR path = nullptr;
    if (SUCCEEDED(dialog->GetFolder(folder.put())) &&
        SUCCEEDED(folder->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path) {
      dialog->SetFileName(path);
    }
    CoTaskMemFree(path);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnFileOk(IFileDialog*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnFolderChanging(IFileDialog*, IShellItem*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnSelectionChange(IFileDialog*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnShareViolation(IFileDialog*, IShellItem*,
                                             FDE_SHAREVIOLATION_RESPONSE*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnTypeChange(IFileDialog*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnOverwrite(IFileDialog*, IShellItem*, FDE_OVERWRITE_RESPONSE*) override {
    return S_OK;
  }

 private:
  ULONG refs_ = 1;
};
#pragma GCC diagnostic pop

std::string ResultPath(IFileDialog* dialog) {
  Com<IShellItem> item;
  if (FAILED(dialog->GetResult(item.put()))) return {};
  PWSTR path = nullptr;
  if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path) return {};
  std::string result = Narrow(path);
  CoTaskMemFree(path);
  return result;
}

}  // namespace

Win32Platform::Win32Platform(std::string programFolder)
    : DesktopPlatform(programFolder.empty() ? ModuleFolder() : std::move(programFolder)) {}

Win32Platform::~Win32Platform() {
  for (HANDLE h : beeps_) CloseHandle(h);
}

void Win32Platform::syncView() {
  if (view_) view_->sync();
}

HWND Win32Platform::owner() const {
  return view_ && IsWindowVisible(view_->hwnd()) ? view_->hwnd() : nullptr;
}

void Win32Platform::handle(MSG& msg) {
  if (view_ && view_->preTranslate(msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void Win32Platform::beep() {
  // Finished beeps need no waiting any more.
  for (auto it = beeps_.begin(); it != beeps_.end();) {
    if (WaitForSingleObject(*it, 0) == WAIT_OBJECT_0) {
      CloseHandle(*it);
      it = beeps_.erase(it);
    } else {
      ++it;
    }
  }
  if (HANDLE thread = CreateThread(nullptr, 0, PlayBeep, nullptr, 0, nullptr)) {
    beeps_.push_back(thread);
  } else {
    MessageBeep(MB_OK);
  }
}

void Win32Platform::quit() {
  // A beep asked for just before (the launch, the close request) is heard before the tool is gone;
  // the bound only keeps a broken sound system from holding the tool open.
  if (!beeps_.empty()) {
    WaitForMultipleObjects(static_cast<DWORD>(beeps_.size()), beeps_.data(), TRUE, 5000);
  }
  // At once: nothing is saved and no further event is handled.
  TerminateProcess(GetCurrentProcess(), 0);
  ExitProcess(0);
  __builtin_unreachable();
}

void Win32Platform::pumpEventsOnce() {
  syncView();
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) quit();
    handle(msg);
  }
  syncView();
}

void Win32Platform::waitUntil(const std::function<bool()>& done) {
  while (!done()) {
    syncView();
    if (done()) break;
    // Sleeps until the next message: a waiting notice costs no processor time.
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) quit();
    handle(msg);
  }
  syncView();
}

void Win32Platform::run() {
  waitUntil([] { return false; });
  quit();
  __builtin_unreachable();
}

bool Win32Platform::shellOpen(const std::string& file, const std::string& params) {
  const ShellCommand cmd = MapShellOpen(file, params, TargetOs::Windows);
  const std::wstring program = Widen(cmd.kind == ShellCommand::Kind::ShellExecute ? cmd.program : cmd.target);
  const std::wstring parameters = Widen(cmd.params);
  // No working folder: the started program runs in the tool's current folder.
  using Execute = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
  const auto execute = SystemProc<Execute>(L"shell32.dll", "ShellExecuteW");
  const HINSTANCE result =
      execute ? execute(nullptr, nullptr, program.c_str(), cmd.params.empty() ? nullptr : parameters.c_str(),
                        nullptr, SW_SHOWNORMAL)
              : nullptr;
  // The shell reports a start with a value above 32.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

bool Win32Platform::setCurrentFolder(const std::string& path) {
  return SetCurrentDirectoryW(Widen(path).c_str()) != FALSE;
}

void Win32Platform::dragWindow() {
  if (view_) view_->startMove();
}

std::string Win32Platform::browseForFolder(const std::string& title, const std::string& startFolder) {
  syncView();
  Com<IFileOpenDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(dialog.put())))) {
    return {};
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  dialog->SetTitle(Widen(title).c_str());
  StartIn(dialog.get(), startFolder);
  ShownFolderAsName events;
  DWORD cookie = 0;
  const bool advised = SUCCEEDED(dialog->Advise(&events, &cookie));
  const HRESULT shown = dialog->Show(owner());
  if (advised) dialog->Unadvise(cookie);
  if (FAILED(shown)) return {};
  return ResultPath(dialog.get());
}

std::string Win32Platform::runFileDialog(const std::vector<FileFilter>& filters,
                                         const std::string& initialFolder, const std::string& title,
                                         bool forSaving) {
  syncView();
  Com<IFileDialog> dialog;
  if (FAILED(CoCreateInstance(forSaving ? CLSID_FileSaveDialog : CLSID_FileOpenDialog, nullptr,
                              CLSCTX_INPROC_SERVER, IID_PPV_ARGS(dialog.put())))) {
    return {};
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  // An existing file can be chosen, or a new name typed. Whether an existing exchange file may be
  // replaced is the editor's business, so the save dialog does not ask.
  options &= ~static_cast<FILEOPENDIALOGOPTIONS>(FOS_FILEMUSTEXIST | FOS_OVERWRITEPROMPT);
  dialog->SetOptions(options | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR);
  std::vector<std::wstring> texts;
  texts.reserve(filters.size() * 2);
  std::vector<COMDLG_FILTERSPEC> specs;
  for (const FileFilter& f : filters) {
    texts.push_back(Widen(f.label));
    texts.push_back(Widen(f.pattern));
  }
  for (std::size_t i = 0; i < filters.size(); ++i)
    specs.push_back({texts[2 * i].c_str(), texts[2 * i + 1].c_str()});
  if (!specs.empty()) {
    dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
    dialog->SetFileTypeIndex(1);
  }
  dialog->SetTitle(Widen(title).c_str());
  StartIn(dialog.get(), initialFolder);
  if (FAILED(dialog->Show(owner()))) return {};
  return ResultPath(dialog.get());
}

double Win32Platform::twipsPerPixelX() const { return view_ ? view_->twipsPerPixel() : 15.0; }

double Win32Platform::twipsPerPixelY() const { return twipsPerPixelX(); }

// The system's own ANSI code page, the one the game reads its files in on this system.
std::string Win32Platform::toAnsiCodePage(const std::string& utf8) const { return ToAnsi(Widen(utf8)); }

std::string Win32Platform::fromAnsiCodePage(const std::string& bytes) const {
  return Narrow(FromAnsi(bytes));
}

}  // namespace ks::views::win32
