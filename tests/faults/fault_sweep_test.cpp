// Every write path, failed at every line of every file it writes (and at open, flush, close and
// the final rename): afterwards each file the player had holds either its previous bytes or a
// complete new copy, the game's preferences hold their previous bytes, exactly one notice came,
// and the same operation succeeds once the fault is gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "app/settings.h"
#include "misc/paths.h"
#include "misc/text_file.h"
#include "model/messages.h"
#include "prefs/backups.h"
#include "prefs/import_export.h"
#include "store/exchange.h"
#include "store/preset.h"
#include "support/fake_platform.h"
#include "support/imported_sample.h"
#include "support/sample_game.h"
#include "support/shown_notices.h"
#include "support/temp_dir.h"
#include "window/editor.h"

namespace ks {
namespace {
namespace fs = std::filesystem;

// A game folder with the sample, a program folder, and the favourites imported from the game.
struct Env : test::ImportedSample {
  Env() {
    EXPECT_TRUE(state.ImportSucceeded);
    state.Favs[4].Name = "renamed";  // so that every write has something new to say
    state.markChanged(4);
    state.CurrentFav = 4;
  }
};

struct WritePath {
  const char* name;
  // The files the operation writes, in the order it opens them.
  std::function<std::vector<std::string>(Env&)> files;
  // Runs the operation; returns the notice count it is expected to leave (always one here).
  std::function<void(Env&)> run;
  // Whether the last notice says the operation succeeded.
  std::function<bool(Env&)> succeeded;
};

bool StartsWith(const std::string& s, std::string_view prefix) {
  return s.rfind(std::string(prefix), 0) == 0;
}

std::vector<WritePath> Paths() {
  return {
      {"export to the game",
       [](Env& e) {
         return std::vector<std::string>{ClientPrefsBackupPath(e.platform),
                                         BackupsFolder(e.platform.toolFolder()), ClientPrefsTmpPath(e.state),
                                         ClientPrefsPath(e.state)};
       },
       [](Env& e) { e.shown.take(ExportFavs(e.state, e.platform)); },
       [](Env& e) { return e.shown.notices.back() == Text(Msg::ExportSucceeded, e.state.Lang); }},
      {"preset save", [](Env& e) { return std::vector<std::string>{PresetPath(e.platform)}; },
       [](Env& e) { e.shown.take(SavePreset(e.state, e.platform)); },
       [](Env& e) { return e.shown.notices.back() == Text(Msg::PresetSaved, e.state.Lang); }},
      {"exchange export", [](Env& e) { return std::vector<std::string>{e.program.file("OUT.KJZ")}; },
       [](Env& e) {
         e.platform.pickAnswers.push_back(e.program.file("OUT.KJZ"));
         e.shown.take(ExportExchangeFile(e.state, e.platform));
       },
       [](Env& e) { return StartsWith(e.shown.notices.back(), Text(Msg::FileExported, e.state.Lang)); }},
      {"settings (language list)", [](Env& e) { return std::vector<std::string>{SettingsPath(e.platform)}; },
       [](Env& e) {
         // The editor's own language handler writes the file and shows its notice on failure.
         window::Editor editor(e.state, e.platform);
         editor.form().cmbLang.add("ENGLISH");
         editor.form().cmbLang.add("DEUTSCH");
         const int beeps = e.platform.beeps;
         e.platform.actions.push_back([&editor] { editor.form().cmdNoticeOK.click(); });
         editor.form().cmbLang.pick(e.state.Lang == LangEnglish ? LangGerman : LangEnglish);
         e.platform.actions.clear();
         EXPECT_LE(e.platform.beeps - beeps, 1) << "one notice at most";
         e.shown.show(e.platform.beeps > beeps ? editor.form().lblNotice.caption : "saved");
       },
       [](Env& e) { return e.shown.notices.back() == "saved"; }},
  };
}

// Byte offsets at which each line of `bytes` begins, plus one inside the first line.
std::vector<std::size_t> LineStarts(const std::string& bytes) {
  std::vector<std::size_t> starts{0};
  if (bytes.size() > 3) starts.push_back(3);
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == '\r' && bytes[i + 1] == '\n' && i + 2 < bytes.size()) starts.push_back(i + 2);
  }
  return starts;
}

bool LeftoverSiblings(const Env& e) {
  for (const std::string& folder : {e.program.path(), e.games.path()}) {
    for (const auto& entry : fs::recursive_directory_iterator(ToFsPath(folder))) {
      if (entry.path().string().find(".kitsmith-new") != std::string::npos) return true;
    }
  }
  return false;
}

bool IsFolder(const std::string& path) { return fs::is_directory(ToFsPath(path)); }

// Gives each file the tool writes an earlier version; the game's preferences stay the sample, and
// the folder of dated copies starts without one.
void Seed(Env& e, const std::string& file) {
  if (file != ClientPrefsPath(e.state) && file != BackupsFolder(e.platform.toolFolder()))
    test::WriteAll(file, "previous " + file + "\r\n");
}

// A file's bytes; for the folder of dated copies, whose names tell the moment, the bytes of the copies
// in it; an empty folder counts as missing.
std::string ReadOr(const std::string& path, const std::string& missing) {
  if (IsFolder(path)) {
    std::set<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(ToFsPath(path))) copies.insert(entry.path());
    std::string all;
    for (const fs::path& p : copies) all += (all.empty() ? "" : "|") + test::ReadAll(FromFsPath(p));
    return all.empty() ? missing : all;
  }
  return fs::exists(ToFsPath(path)) ? test::ReadAll(path) : missing;
}

TEST(FaultSweep, NoWriteFailureLosesAFile) {
  for (const WritePath& wp : Paths()) {
    // One clean run tells what each file holds when the write succeeds.
    std::vector<std::string> complete;
    {
      Env e;
      for (const std::string& f : wp.files(e)) Seed(e, f);
      wp.run(e);
      ASSERT_TRUE(wp.succeeded(e)) << wp.name;
      for (const std::string& f : wp.files(e)) complete.push_back(ReadOr(f, "<missing>"));
    }
    int faults = 0, lost = 0;
    for (std::size_t index = 0; index < complete.size(); ++index) {
      std::vector<WriteFault> faultsHere;
      for (auto at :
           {WriteFault::At::Open, WriteFault::At::Sync, WriteFault::At::Close, WriteFault::At::Replace}) {
        faultsHere.push_back({at, 0, 28, static_cast<int>(index)});
      }
      for (std::size_t offset : LineStarts(complete[index])) {
        faultsHere.push_back({WriteFault::At::AfterBytes, offset, 28, static_cast<int>(index)});
      }
      for (const WriteFault& fault : faultsHere) {
        Env e;
        const std::vector<std::string> files = wp.files(e);
        std::vector<std::string> before;
        for (const std::string& f : files) {
          Seed(e, f);
          before.push_back(ReadOr(f, "<missing>"));
        }
        const std::string prefsBefore = test::ReadAll(ClientPrefsPath(e.state));
        {
          WriteFaultScope scope(fault);
          wp.run(e);
          ASSERT_EQ(scope.fired(), 1) << wp.name << " file " << index << " offset " << fault.bytes;
        }
        ++faults;
        const std::string where = std::string(wp.name) + ", file " + std::to_string(index) + ", fault " +
                                  std::to_string(static_cast<int>(fault.at)) + " at byte " +
                                  std::to_string(fault.bytes);
        EXPECT_EQ(e.shown.notices.size(), 1u) << where;
        EXPECT_FALSE(wp.succeeded(e)) << where;
        bool fine = test::ReadAll(ClientPrefsPath(e.state)) == prefsBefore && !LeftoverSiblings(e);
        for (std::size_t i = 0; i < files.size(); ++i) {
          const std::string now = ReadOr(files[i], "<missing>");
          // Files opened before the failing one are complete copies; the failing one and any after
          // it keep their previous bytes.
          fine = fine && (i < index ? now == complete[i] : now == before[i]);
        }
        EXPECT_TRUE(fine) << where;
        lost += fine ? 0 : 1;
        // Once the fault is gone, the same operation succeeds.
        e.shown = test::ShownNotices{};
        wp.run(e);
        EXPECT_TRUE(wp.succeeded(e)) << where;
      }
    }
    std::cout << "[ figures  ] " << wp.name << ": " << faults << " injected faults, " << lost
              << " files lost or changed\n";
  }
}

}  // namespace
}  // namespace ks
