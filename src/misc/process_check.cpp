#include "misc/process_check.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, whose types it uses.
#include <tlhelp32.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cstddef>
#include <string>

#include "misc/ascii.h"

namespace ks {

bool GameRunning() { return ProcessRunning(GameImageName); }

#ifdef _WIN32

namespace {

std::string Narrow(const wchar_t* wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), size, nullptr, nullptr);
  out.resize(static_cast<std::size_t>(size - 1));
  return out;
}

}  // namespace

bool ProcessRunning(std::string_view image) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  bool found = false;
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
       more = Process32NextW(snapshot, &entry)) {
    // szExeFile is the image's file name without its folder.
    found = EqualsNoCase(Narrow(entry.szExeFile), image);
  }
  CloseHandle(snapshot);
  return found;
}

#else

namespace {

// The file's bytes up to `cap`; empty when it cannot be read. /proc files report no size, so
// they are read until the end.
std::string ReadProcFile(const std::string& path, std::size_t cap) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {};
  std::string out;
  char buffer[4096];
  while (out.size() < cap) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (out.size() > cap) out.resize(cap);
  return out;
}

// Wine passes Windows paths, a Linux launcher passes Linux ones: both separators end a folder.
std::string_view FileNameOf(std::string_view path) {
  const std::size_t sep = path.find_last_of("/\\");
  return sep == std::string_view::npos ? path : path.substr(sep + 1);
}

// A zombie has ended and only waits for its parent; it keeps its name but holds no file open.
bool HasEnded(const std::string& stat) {
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos || close + 2 >= stat.size()) return true;
  const char state = stat[close + 2];
  return state == 'Z' || state == 'X' || state == 'x';
}

}  // namespace

bool ProcessEntryNamesImage(std::string_view comm, std::string_view cmdline, std::string_view image) {
  if (image.empty()) return false;
  while (!comm.empty() && comm.back() == '\n') comm.remove_suffix(1);
  if (EqualsNoCase(comm, image)) return true;
  // The first two arguments: the program itself, or a launcher ("wine", a preloader) and then it.
  std::size_t start = 0;
  for (int arg = 0; arg < 2 && start < cmdline.size(); ++arg) {
    std::size_t end = cmdline.find('\0', start);
    if (end == std::string_view::npos) end = cmdline.size();
    if (EqualsNoCase(FileNameOf(cmdline.substr(start, end - start)), image)) return true;
    start = end + 1;
  }
  return false;
}

bool ProcessNamesImage(long pid, std::string_view image) {
  const std::string dir = "/proc/" + std::to_string(pid) + "/";
  // Read the state first: a process that ends afterwards is caught by the next check.
  if (HasEnded(ReadProcFile(dir + "stat", 4096))) return false;
  // Two arguments of any length fit: a Windows path is at most a few hundred bytes.
  return ProcessEntryNamesImage(ReadProcFile(dir + "comm", 64), ReadProcFile(dir + "cmdline", 16384), image);
}

bool ProcessRunning(std::string_view image) {
  DIR* proc = ::opendir("/proc");
  if (!proc) return false;
  bool found = false;
  while (!found) {
    const dirent* entry = ::readdir(proc);
    if (!entry) break;
    const char* name = entry->d_name;
    long pid = 0;
    bool digits = *name != '\0';
    for (const char* p = name; *p && digits; ++p) {
      if (*p < '0' || *p > '9' || pid > 100000000L) {
        digits = false;
      } else {
        pid = pid * 10 + (*p - '0');
      }
    }
    if (digits) found = ProcessNamesImage(pid, image);
  }
  ::closedir(proc);
  return found;
}

#endif

}  // namespace ks
