// Kills and failures aimed at each file-system call of a game's launch and stores in turn,
// from several starting states: after each, the next launch finds the last record whose
// store completed (or a newer one), never less.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "backend/local/DataFolder.h"
#include "backend/local/FilePrefsStore.h"
#include "core/Save.h"
#include "platform/FaultyFileSystem.h"
#include "platform/TempFolder.h"
#include "support/MemoryLog.h"

namespace {

using backend::DataFolder;
using backend::FilePrefsStore;
using test::FaultyFileSystem;
using test::TempFolder;

// Record n holds 1000 + n coins, so a record read back says which store wrote it.
std::string Record(int n) {
  sw::Save s = sw::Save::FirstLaunch();
  s.money = 1000 + n;
  return s.ToJson();
}

std::string PrefsFile(int n) {
  return "{\n  \"SV\": " + nlohmann::json(Record(n)).dump() + ",\n  \"Tutorial\": \"Success\"\n}\n";
}

struct Start {
  const char* name;
  void (*prepare)(const TempFolder&);
  bool unreadableMain;
  int floor;  // the oldest record the next launch may find before any store completes
};

const Start kStarts[] = {
    {"first launch", [](const TempFolder&) {}, false, 0},
    {"good file", [](const TempFolder& d) {
       TempFolder::Write(d / "prefs.json", PrefsFile(2));
       TempFolder::Write(d / "prefs.json.bak", PrefsFile(1));
     }, false, 2},
    {"corrupt file, good backup", [](const TempFolder& d) {
       TempFolder::Write(d / "prefs.json", "{\"SV\": \"{\\\"bestSc");
       TempFolder::Write(d / "prefs.json.bak", PrefsFile(2));
     }, false, 2},
    {"bad record, good backup", [](const TempFolder& d) {
       TempFolder::Write(d / "prefs.json", "{\"SV\": \"{\\\"money\\\": 400.0}\"}");
       TempFolder::Write(d / "prefs.json.bak", PrefsFile(2));
     }, false, 2},
    {"missing file, good backup", [](const TempFolder& d) { TempFolder::Write(d / "prefs.json.bak", PrefsFile(2)); },
     false, 2},
    {"unreadable file, good backup", [](const TempFolder& d) {
       TempFolder::Write(d / "prefs.json", PrefsFile(3));
       TempFolder::Write(d / "prefs.json.bak", PrefsFile(2));
     }, true, 2},
    {"unreadable file, no backup", [](const TempFolder& d) { TempFolder::Write(d / "prefs.json", PrefsFile(3)); },
     true, 3},
};

constexpr int kStoresPerLaunch = 2;
constexpr int kFirstNewRecord = 10;

// The launch under test, in a child process: load, then a few stores; each store that reports
// success is sent down the pipe. Never returns.
[[noreturn]] void Launch(const TempFolder& dir, const Start& start, int call, FaultyFileSystem::Fault fault,
                         int pipeFd) {
  auto faulty = std::make_shared<FaultyFileSystem>();
  if (start.unreadableMain) faulty->MakeUnreadable("prefs.json");
  faulty->Arm(call, fault);
  test::MemoryLog log;
  {
    auto folder = std::make_shared<DataFolder>(dir.path(), log, faulty);
    FilePrefsStore store(folder, log, app::App::UsableStoredValue);
    for (int n = kFirstNewRecord; n < kFirstNewRecord + kStoresPerLaunch; ++n) {
      store.SetString("SV", Record(n));
      if (!store.Tally().lastFailed) {
        const char byte = static_cast<char>(n);
        if (::write(pipeFd, &byte, 1) != 1) ::_exit(3);
      }
    }
  }
  ::_exit(faulty->Fired() ? 1 : 0);
}

// The coins of the record the next, undisturbed launch finds, less 1000; 0 when none, -1 when
// the record is not a whole one.
int NextLaunchFinds(const TempFolder& dir) {
  test::MemoryLog log;
  auto folder = std::make_shared<DataFolder>(dir.path(), log);
  FilePrefsStore store(folder, log, app::App::UsableStoredValue);
  if (!store.HasKey("SV")) return 0;
  const auto s = sw::Save::FromJson(store.GetString("SV"));
  return s ? s->money - 1000 : -1;
}

struct Outcome {
  bool fired = false;
  int lastCompleted = 0;
  int found = 0;
};

Outcome RunOne(const Start& start, int call, FaultyFileSystem::Fault fault) {
  TempFolder dir;
  start.prepare(dir);
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    Launch(dir, start, call, fault, fds[1]);
  }
  ::close(fds[1]);
  Outcome o;
  char byte = 0;
  while (::read(fds[0], &byte, 1) == 1) o.lastCompleted = byte;
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << start.name << " call " << call;
  const int code = WEXITSTATUS(status);
  EXPECT_TRUE(code == 0 || code == 1 || code == FaultyFileSystem::kKilledStatus) << start.name << " call " << call;
  o.fired = code != 0;
  o.found = NextLaunchFinds(dir);
  return o;
}

TEST(StoreCrash, NoKillOrFailureLosesACompletedRecord) {
  int kills = 0, failures = 0, lost = 0;
  for (const Start& start : kStarts) {
    for (const auto fault : {FaultyFileSystem::Fault::Kill, FaultyFileSystem::Fault::Fail}) {
      for (int call = 1;; ++call) {
        const Outcome o = RunOne(start, call, fault);
        if (!o.fired) break;  // the launch made fewer calls than that: every one has been hit
        (fault == FaultyFileSystem::Fault::Kill ? kills : failures) += 1;
        const int least = o.lastCompleted != 0 ? o.lastCompleted : start.floor;
        const bool ok = o.found >= least && o.found < kFirstNewRecord + kStoresPerLaunch;
        if (!ok) ++lost;
        EXPECT_TRUE(ok) << start.name << (fault == FaultyFileSystem::Fault::Kill ? ": kill" : ": failure")
                        << " at call " << call << " found record " << o.found << ", wanted at least " << least;
      }
    }
  }
  std::cout << "[ crash    ] " << kills << " kills, " << failures << " failures injected, " << lost
            << " records lost\n";
  EXPECT_GT(kills, 100);
  EXPECT_GT(failures, 100);
}

}  // namespace
