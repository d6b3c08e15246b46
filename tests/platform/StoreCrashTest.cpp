// Kills and failures aimed at each file-system call of a game's launch and stores in turn,
// from several starting states, for each file the game stores: after each, the next launch
// finds the last record whose store completed (or a newer one), never less.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "backend/local/DataFolder.h"
#include "backend/local/FilePrefsStore.h"
#include "backend/local/LocalGamesService.h"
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

// Record n of games.json: n steps of an achievement and a best score of n.
std::string GamesFile(int n) {
  const std::string v = std::to_string(n);
  return "{\"achievements\": {\"stars\": " + v + "}, \"leaderboards\": {\"board\": " + v +
         "}, \"scores\": {\"board\": [{\"score\": " + v + ", \"date\": \"2026-12-25\"}]}}";
}

// One stored file: its name, a good file holding record n, a damaged one, one of the right
// shape with a value the game cannot use, a launch that stores the given records (telling each
// completed one), and what the next launch finds.
struct Subject {
  const char* file;
  std::string (*good)(int n);
  const char* damaged;
  const char* badValue;
  void (*stores)(std::shared_ptr<DataFolder> folder, test::MemoryLog& log, int from, int to, int pipeFd);
  int (*finds)(std::shared_ptr<DataFolder> folder, test::MemoryLog& log);
};

void Tell(int n, int pipeFd) {
  const char byte = static_cast<char>(n);
  if (::write(pipeFd, &byte, 1) != 1) ::_exit(3);
}

const Subject kPrefs = {
    "prefs.json", PrefsFile, "{\"SV\": \"{\\\"bestSc", "{\"SV\": \"{\\\"money\\\": 400.0}\"}",
    [](std::shared_ptr<DataFolder> folder, test::MemoryLog& log, int from, int to, int pipeFd) {
      FilePrefsStore store(folder, log, app::App::UsableStoredValue);
      for (int n = from; n <= to; ++n) {
        store.SetString("SV", Record(n));
        if (!store.Tally().lastFailed) Tell(n, pipeFd);
      }
    },
    [](std::shared_ptr<DataFolder> folder, test::MemoryLog& log) {
      FilePrefsStore store(folder, log, app::App::UsableStoredValue);
      if (!store.HasKey("SV")) return 0;
      const auto s = sw::Save::FromJson(store.GetString("SV"));
      return s ? s->money - 1000 : -1;
    }};

const Subject kGames = {
    "games.json", GamesFile, "{\"achievements\": {\"stars\": 4}, \"leaderb", "{\"leaderboards\": {\"board\": 1e300}}",
    [](std::shared_ptr<DataFolder> folder, test::MemoryLog& log, int from, int to, int pipeFd) {
      backend::LocalGamesService games(folder, log, [] { return std::string("2026-12-25"); });
      for (int n = from; n <= to; ++n) {
        games.ReportScore(n, "board", nullptr);
        if (!games.Tally().lastFailed) Tell(n, pipeFd);
      }
    },
    [](std::shared_ptr<DataFolder> folder, test::MemoryLog& log) {
      const backend::LocalGamesService games(folder, log);
      return static_cast<int>(games.BestScore("board"));
    }};

struct Start {
  const char* name;
  void (*prepare)(const TempFolder&, const Subject&);
  bool unreadableMain;
  int floor;  // the oldest record the next launch may find before any store completes
};

std::filesystem::path Main(const TempFolder& d, const Subject& s) { return d / s.file; }
std::filesystem::path Bak(const TempFolder& d, const Subject& s) { return d / (std::string(s.file) + ".bak"); }

const Start kStarts[] = {
    {"first launch", [](const TempFolder&, const Subject&) {}, false, 0},
    {"good file", [](const TempFolder& d, const Subject& s) {
       TempFolder::Write(Main(d, s), s.good(2));
       TempFolder::Write(Bak(d, s), s.good(1));
     }, false, 2},
    {"corrupt file, good backup", [](const TempFolder& d, const Subject& s) {
       TempFolder::Write(Main(d, s), s.damaged);
       TempFolder::Write(Bak(d, s), s.good(2));
     }, false, 2},
    {"bad value, good backup", [](const TempFolder& d, const Subject& s) {
       TempFolder::Write(Main(d, s), s.badValue);
       TempFolder::Write(Bak(d, s), s.good(2));
     }, false, 2},
    {"missing file, good backup", [](const TempFolder& d, const Subject& s) { TempFolder::Write(Bak(d, s), s.good(2)); },
     false, 2},
    {"unreadable file, good backup", [](const TempFolder& d, const Subject& s) {
       TempFolder::Write(Main(d, s), s.good(3));
       TempFolder::Write(Bak(d, s), s.good(2));
     }, true, 2},
    {"unreadable file, no backup", [](const TempFolder& d, const Subject& s) { TempFolder::Write(Main(d, s), s.good(3)); },
     true, 3},
};

constexpr int kStoresPerLaunch = 2;
constexpr int kFirstNewRecord = 10;

// The launch under test, in a child process: load, then a few stores; each store that reports
// success is sent down the pipe. Never returns.
[[noreturn]] void Launch(const TempFolder& dir, const Subject& subject, const Start& start, int call,
                         FaultyFileSystem::Fault fault, int pipeFd) {
  auto faulty = std::make_shared<FaultyFileSystem>();
  if (start.unreadableMain) faulty->MakeUnreadable(subject.file);
  faulty->Arm(call, fault);
  test::MemoryLog log;
  subject.stores(std::make_shared<DataFolder>(dir.path(), log, faulty), log, kFirstNewRecord,
                 kFirstNewRecord + kStoresPerLaunch - 1, pipeFd);
  ::_exit(faulty->Fired() ? 1 : 0);
}

// The record the next, undisturbed launch finds; 0 when none, -1 when it is not a whole one.
int NextLaunchFinds(const TempFolder& dir, const Subject& subject) {
  test::MemoryLog log;
  return subject.finds(std::make_shared<DataFolder>(dir.path(), log), log);
}

struct Outcome {
  bool fired = false;
  int lastCompleted = 0;
  int found = 0;
};

Outcome RunOne(const Subject& subject, const Start& start, int call, FaultyFileSystem::Fault fault) {
  TempFolder dir;
  start.prepare(dir, subject);
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    Launch(dir, subject, start, call, fault, fds[1]);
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
  o.found = NextLaunchFinds(dir, subject);
  return o;
}

void NoKillOrFailureLosesACompletedRecord(const Subject& subject) {
  int kills = 0, failures = 0, lost = 0;
  for (const Start& start : kStarts) {
    for (const auto fault : {FaultyFileSystem::Fault::Kill, FaultyFileSystem::Fault::Fail}) {
      for (int call = 1;; ++call) {
        const Outcome o = RunOne(subject, start, call, fault);
        if (!o.fired) break;  // the launch made fewer calls than that: every one has been hit
        (fault == FaultyFileSystem::Fault::Kill ? kills : failures) += 1;
        const int least = o.lastCompleted != 0 ? o.lastCompleted : start.floor;
        const bool ok = o.found >= least && o.found < kFirstNewRecord + kStoresPerLaunch;
        if (!ok) ++lost;
        EXPECT_TRUE(ok) << subject.file << ", " << start.name
                        << (fault == FaultyFileSystem::Fault::Kill ? ": kill" : ": failure") << " at call " << call
                        << " found record " << o.found << ", wanted at least " << least;
      }
    }
  }
  std::cout << "[ crash    ] " << subject.file << ": " << kills << " kills, " << failures << " failures injected, "
            << lost << " records lost\n";
  EXPECT_GT(kills, 100);
  EXPECT_GT(failures, 100);
}

TEST(StoreCrash, NoKillOrFailureLosesACompletedRecord) { NoKillOrFailureLosesACompletedRecord(kPrefs); }
TEST(StoreCrash, NoKillOrFailureLosesACompletedGamesRecord) { NoKillOrFailureLosesACompletedRecord(kGames); }

}  // namespace
