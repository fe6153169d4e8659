// The running-game check against real processes: a small program that runs until its input ends,
// copied under the names to tell apart.
#include "misc/process_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "misc/paths.h"
#include "support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace ks {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

#ifndef _WIN32

TEST(ProcessCheckTest, PosixOnly_AListEntryNamesTheImageOnlyWhole) {
  const struct {
    std::string comm, cmdline;
    bool names;
  } cases[] = {
      {"tribes2.exe\n", "", true},
      {"TRIBES2.EXE\n", "", true},
      // Wine shows the Windows path as the first argument, or runs it as the launcher's second.
      {"wine64-preload\n", "C:\\Dynamix\\Tribes2\\GameData\\Tribes2.exe\0-nologin\0"s, true},
      {"wine\n", "/usr/bin/wine\0tribes2.exe\0-nologin\0"s, true},
      {"wine\n", "/usr/bin/wine\0/home/p/.wine/drive_c/Tribes2/GameData/tribes2.exe"s, true},
      {"notribes2.exe\n", "notribes2.exe\0"s, false},
      {"tribes2.exe.bak\n", "./tribes2.exe.bak\0"s, false},
      {"tribes2\n", "tribes2\0"s, false},
      {"less\n", "less\0/tmp/tribes2.exe.log\0"s, false},
      {"vim\n", "vim\0notes on tribes2.exe\0"s, false},
      {"sh\n", "sh\0-c\0tribes2.exe\0"s, false},  // a third argument only mentions it
      {"", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProcessEntryNamesImage(c.comm, c.cmdline, GameImageName), c.names)
        << "comm " << ::testing::PrintToString(c.comm) << ", cmdline " << ::testing::PrintToString(c.cmdline);
  }
}

// The stand-in started from a copy named `fileName`, with the arguments given (the first defaults
// to the copy's path). It runs until its input is closed.
class StandIn {
 public:
  StandIn(const test::TempDir& dir, const std::string& fileName, std::vector<std::string> args = {}) {
    const std::string exe = dir.file(fileName);
    fs::copy_file(KITSMITH_STAND_IN, ToFsPath(exe), fs::copy_options::overwrite_existing);
    if (args.empty()) args.push_back(exe);
    // Close-on-exec, so that no other stand-in holds this one's input open.
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[0]), close(in[1]), close(out[0]), close(out[1]);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(exe.c_str(), argv.data());
      _exit(127);
    }
    close(in[0]), close(out[1]);
    input_ = in[1];
    output_ = out[0];
    // Its "ready" means it runs as the copy: its name and arguments are in place.
    char ready[6] = {};
    ready_ = read(output_, ready, sizeof ready) == sizeof ready;
  }
  ~StandIn() {
    end(false);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    if (output_ >= 0) close(output_);
  }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  bool ready() const { return ready_; }
  long pid() const { return pid_; }
  // Closes its input and waits until it has ended; unreaped, it stays as a zombie.
  void end(bool reap) {
    if (input_ >= 0) close(input_);
    input_ = -1;
    if (pid_ <= 0) return;
    if (reap) {
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    } else {
      siginfo_t info{};
      waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT);
    }
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1, output_ = -1;
  bool ready_ = false;
};

TEST(ProcessCheckTest, PosixOnly_FindsARunningProcessByItsNameOrWineArguments) {
  test::TempDir dir;
  const struct {
    const char* fileName;
    std::vector<std::string> args;
    bool isGame;
  } cases[] = {
      {"tribes2.exe", {}, true},
      {"TriBes2.EXE", {}, true},
      {"wine64-preload", {"C:\\Dynamix\\Tribes2\\GameData\\tribes2.exe", "-nologin"}, true},
      {"wine", {"wine", "tribes2.exe", "-online"}, true},
      {"notribes2.exe", {}, false},
      {"tribes2.exe.bak", {}, false},
      {"tribes2", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName);
    StandIn process(dir, c.fileName, c.args);
    ASSERT_TRUE(process.ready());
    EXPECT_EQ(ProcessNamesImage(process.pid(), GameImageName), c.isGame);
    // Other tests may run stand-ins of the game at the same time: only a positive answer of the
    // whole list is certain here.
    if (c.isGame) {
      EXPECT_TRUE(GameRunning());
    }
    const long pid = process.pid();
    process.end(true);
    EXPECT_FALSE(ProcessNamesImage(pid, GameImageName));
  }
}

TEST(ProcessCheckTest, PosixOnly_AnEndedProcessIsNotRunningBeforeItIsReaped) {
  test::TempDir dir;
  // A name no other process has, so that the whole list can be asked.
  const std::string image = "ks" + std::to_string(getpid()) + ".exe";
  StandIn process(dir, image);
  ASSERT_TRUE(process.ready());
  EXPECT_TRUE(ProcessRunning(image));
  EXPECT_TRUE(ProcessRunning("KS" + std::to_string(getpid()) + ".EXE"));
  process.end(false);  // a zombie keeps its name
  EXPECT_FALSE(ProcessNamesImage(process.pid(), image));
  EXPECT_FALSE(ProcessRunning(image));
}

#else

std::wstring Wide(const std::string& utf8) { return ToFsPath(utf8).wstring(); }

std::string ProgramFolder() {
  wchar_t buffer[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  return FromFsPath(fs::path(std::wstring(buffer, n)).parent_path());
}

// The stand-in started from a copy named `fileName`; it runs until its input is closed.
class StandIn {
 public:
  StandIn(const test::TempDir& dir, const std::string& fileName) {
    const std::string exe = dir.file(fileName);
    fs::copy_file(ToFsPath(JoinFile(ProgramFolder(), "stand_in_game.exe")), ToFsPath(exe),
                  fs::copy_options::overwrite_existing);
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE inRead = nullptr, outWrite = nullptr;
    if (!CreatePipe(&inRead, &input_, &inherit, 0) || !CreatePipe(&output_, &outWrite, &inherit, 0))
      throw std::runtime_error("no pipe");
    SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = inRead;
    si.hStdOutput = outWrite;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring commandLine = L"\"" + Wide(exe) + L"\"";
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(Wide(exe).c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &si, &pi)) {
      process_ = pi.hProcess;
      CloseHandle(pi.hThread);
    }
    CloseHandle(inRead);
    CloseHandle(outWrite);
    char ready[6] = {};
    DWORD got = 0;
    ready_ = process_ && ReadFile(output_, ready, sizeof ready, &got, nullptr) && got == sizeof ready;
  }
  ~StandIn() {
    end();
    CloseHandle(output_);
  }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  bool ready() const { return ready_; }
  // Closes its input and waits until it has ended.
  void end() {
    if (input_) CloseHandle(input_);
    input_ = nullptr;
    if (!process_) return;
    WaitForSingleObject(process_, INFINITE);
    CloseHandle(process_);
    process_ = nullptr;
  }

 private:
  HANDLE input_ = nullptr, output_ = nullptr, process_ = nullptr;
  bool ready_ = false;
};

TEST(ProcessCheckTest, WindowsOnly_FindsTheGameByItsWholeImageName) {
  test::TempDir dir;
  {
    StandIn other(dir, "notribes2.exe");
    ASSERT_TRUE(other.ready());
    EXPECT_TRUE(ProcessRunning("notribes2.exe"));
    EXPECT_FALSE(GameRunning());
  }
  StandIn game(dir, "tribes2.exe");
  ASSERT_TRUE(game.ready());
  EXPECT_TRUE(GameRunning());
  EXPECT_TRUE(ProcessRunning("TRIBES2.EXE"));
  EXPECT_FALSE(ProcessRunning("tribes2.ex"));
  EXPECT_FALSE(ProcessRunning("ribes2.exe"));
  game.end();
  EXPECT_FALSE(GameRunning());
}

#endif

}  // namespace
}  // namespace ks
