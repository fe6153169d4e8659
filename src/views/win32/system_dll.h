#pragma once
// Functions of Windows' own DLLs that only some clicks need, found when first asked for: the shell
// and the sound system are not loaded at every start for a drop, a dialog or a beep.

#include <windows.h>

#include <cstring>

namespace ks::views::win32 {

// The function `name` of the system DLL `dll`, or nullptr. Only the system folder is searched.
template <class F>
F SystemProc(const wchar_t* dll, const char* name) {
  HMODULE module = GetModuleHandleW(dll);
  if (!module) module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module) return nullptr;
  FARPROC proc = GetProcAddress(module, name);
  F f = nullptr;
  static_assert(sizeof(f) == sizeof(proc));
  std::memcpy(&f, &proc, sizeof(f));
  return f;
}

}  // namespace ks::views::win32
