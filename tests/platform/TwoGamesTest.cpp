// Two games on one data folder: the first holds it and stores; the second reads, plays on
// without storing and says so once; a poller never sees prefs.json empty or partial, and the
// first game's last record is the one left.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "backend/local/DataFolder.h"
#include "backend/local/FilePrefsStore.h"
#include "backend/local/LocalGamesService.h"
#include "core/Save.h"
#include "platform/TempFolder.h"
#include "support/MemoryLog.h"

namespace {

using backend::DataFolder;
using backend::FilePrefsStore;
using test::TempFolder;

std::string Record(int coins) {
  sw::Save s = sw::Save::FirstLaunch();
  s.money = coins;
  return s.ToJson();
}

// A game that stores records from..to, one every half millisecond; its exit status is the number
// of "in use" lines it logged, plus 100 if it found itself read-only.
pid_t StartGame(const TempFolder& dir, int from, int to, int readyFd) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  test::MemoryLog log;
  int inUse = 0;
  bool readOnly = false;
  {
    auto folder = std::make_shared<DataFolder>(dir.path(), log);
    FilePrefsStore store(folder, log, app::App::UsableStoredValue);
    backend::LocalGamesService games(folder, log);
    readOnly = store.ReadOnly();
    if (readyFd >= 0 && ::write(readyFd, "r", 1) != 1) ::_exit(99);
    for (int n = from; n <= to; ++n) {
      store.SetString("SV", Record(n));
      games.ReportScore(n, "board", nullptr);
      ::usleep(500);
    }
    inUse = static_cast<int>(std::count_if(log.errors.begin(), log.errors.end(), [](const std::string& l) {
      return l.find("in use by another game") != std::string::npos;
    }));
  }
  ::_exit(inUse + (readOnly ? 100 : 0));
}

int Status(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TwoGames, TheSecondStoresNothingAndNoReaderSeesAPartialFile) {
  TempFolder dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t first = StartGame(dir, 1000, 1120, ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  // The second one's records are stale: had they landed they would undo the first's coins.
  const pid_t second = StartGame(dir, 1, 120, -1);
  int polls = 0, bad = 0;
  int status = 0;
  while (::waitpid(first, &status, WNOHANG) == 0) {
    std::ifstream in(dir / "prefs.json", std::ios::binary);
    if (!in) continue;  // before the first store
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++polls;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("SV") || !sw::Save::FromJson(doc["SV"].get<std::string>())) ++bad;
  }
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);  // held the folder, never told otherwise
  EXPECT_EQ(Status(second), 101);                              // read-only, said so once
  EXPECT_GT(polls, 20);
  EXPECT_EQ(bad, 0);
  test::MemoryLog log;
  auto folder = std::make_shared<DataFolder>(dir.path(), log);
  EXPECT_EQ(FilePrefsStore(folder, log).GetString("SV"), Record(1120));
  EXPECT_EQ(backend::LocalGamesService(folder, log).BestScore("board"), 1120);
  EXPECT_TRUE(log.errors.empty());
}

}  // namespace
