// Import and export of ClientPrefs.cs: the sample game folder and synthetic files of 10,000 and
// 100,000 lines (the sample's favourite block amid filler preferences). Cost should grow linearly
// with the number of lines.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "misc/paths.h"
#include "prefs/import_export.h"

namespace {
namespace fs = std::filesystem;

// A platform whose hooks do nothing or return fixed values, so that export runs with no window,
// prompt or dialog; quit throws instead of ending the process, so a benchmark that reaches it
// stops with an error rather than exiting in the middle of a run.
class QuietPlatform : public ks::Platform {
 public:
  explicit QuietPlatform(std::string folder) : folder_(std::move(folder)) {}
  void beep() override {}
  [[noreturn]] void quit() override { throw std::runtime_error("quit"); }
  std::string programFolder() const override { return folder_; }
  std::string toolFolder() const override { return folder_; }
  void pumpEventsOnce() override {}
  void waitUntil(const std::function<bool()>&) override {}
  bool shellOpen(const std::string&, const std::string&) override { return true; }
  bool setCurrentFolder(const std::string&) override { return true; }
  void dragWindow() override {}
  std::string browseForFolder(const std::string&, const std::string&) override { return {}; }
  std::string pickFile(const std::vector<ks::FileFilter>&, const std::string&, const std::string&) override {
    return {};
  }
  double twipsPerPixelX() const override { return 15; }
  double twipsPerPixelY() const override { return 15; }
  // Text passes through both code-page conversions unchanged, so the bytes written are the bytes
  // that were read.
  std::string toAnsiCodePage(const std::string& utf8) const override { return utf8; }
  std::string fromAnsiCodePage(const std::string& bytes) const override { return bytes; }
  bool isGameRunning() const override { return false; }

 private:
  std::string folder_;
};

// Reads the whole file in binary mode, so its line endings stay as they are, and throws if it
// cannot be opened rather than measuring an empty file.
std::string ReadSample() {
  const fs::path p = fs::path(KITSMITH_SOURCE_DIR) / "examples/Tribes2/gamedata/base/prefs/ClientPrefs.cs";
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("sample missing");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The sample (lines = 0) or the sample padded with filler preferences to `lines` lines, half of
// the filler before the favourite block and half after it.
std::string MakeFile(int lines) {
  const std::string sample = ReadSample();
  if (lines == 0) return sample;
  int have = 0;
  // Lines are counted as newline bytes; the filler is what still has to be added and never goes
  // below zero, so a request for fewer lines than the sample has returns the sample unpadded.
  for (char c : sample) have += c == '\n' ? 1 : 0;
  const int filler = std::max(0, lines - have);
  auto pad = [](int from, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
      // Each filler line gets its own name, numbered on from `from`, so the two halves never
      // repeat a name.
      s += "$pref::Filler::Value" + std::to_string(from + i) + " = \"some preference value " +
           std::to_string(i) + "\";\r\n";
    }
    return s;
  };
  // The halves are split by integer division: with 9,961 filler lines, 4,980 go before the sample
  // and 4,981 after it, those numbered from 4,980 on.
  return pad(0, filler / 2) + sample + pad(filler / 2, filler - filler / 2);
}

// A game folder and a program folder in a fresh temporary directory, with the file written once
// here so that no writing falls inside the timed loop.
struct Setup {
  fs::path root;
  ks::AppState state;
  QuietPlatform platform;
  // The newline count of the file actually written, reported as a counter and as the complexity N.
  int lines = 0;

  // The steady clock's tick count in the directory name keeps one run's files apart from
  // another's.
  explicit Setup(int wanted)
      : root(fs::temp_directory_path() /
             ("kitsmith-bench-" +
              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))),
        platform(ks::FromFsPath(root / "program")) {
    fs::create_directories(root / "program");
    fs::create_directories(root / "game/gamedata/base/prefs");
    const std::string bytes = MakeFile(wanted);
    for (char c : bytes) lines += c == '\n' ? 1 : 0;
    std::ofstream(root / "game/gamedata/base/prefs/ClientPrefs.cs", std::ios::binary) << bytes;
    // Points the state at the game folder into whose gamedata/base/prefs the file was just
    // written.
    state.GamePath = ks::WithTrailingSeparator(ks::FromFsPath(root / "game"));
  }
  ~Setup() {
    std::error_code ec;
    // The error_code overload is used so that a failed removal cannot throw out of the destructor.
    fs::remove_all(root, ec);
  }
};

void ImportBench(benchmark::State& st) {
  Setup s(static_cast<int>(st.range(0)));
  // Each iteration imports the same file again into the same state; a non-empty notice counts as a
  // failed import.
  for (auto _ : st) {
    const ks::ImportOutcome outcome = ks::ImportFavs(s.state);
    // Keeps the imported value in use so that the import is not optimised away.
    benchmark::DoNotOptimize(s.state.Favs[0].Armor);
    if (!outcome.notice.empty()) st.SkipWithError("import failed");
  }
  if (!s.state.ImportSucceeded) st.SkipWithError("import failed");
  st.counters["lines"] = s.lines;
  st.SetComplexityN(s.lines);
}

void ExportBench(benchmark::State& st) {
  Setup s(static_cast<int>(st.range(0)));
  (void)ks::ImportFavs(s.state);
  for (auto _ : st) {
    // Each iteration exports from the same state; a result that is not ok stops the benchmark with
    // an error.
    if (!ks::ExportFavs(s.state, s.platform).ok) st.SkipWithError("export failed");
  }
  if (!s.state.ImportSucceeded) st.SkipWithError("import failed");
  st.counters["lines"] = s.lines;
  st.SetComplexityN(s.lines);
}

// Argument 0 is the sample as it is; Complexity fits the times against the line counts passed to
// SetComplexityN.
BENCHMARK(ImportBench)->Arg(0)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(ExportBench)->Arg(0)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
