// The rules every stored file meets beyond damage: a passing read error costs nothing, a file
// set aside as unreadable comes back when it reads again and is newer, a lock that cannot be
// taken stores nothing and touches nothing, a kill's leftovers are cleared, and a store that
// changes nothing writes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include "backend/local/DataFolder.h"
#include "backend/local/FilePrefsStore.h"
#include "backend/local/LocalGamesService.h"
#include "platform/FaultyFileSystem.h"
#include "platform/TempFolder.h"
#include "support/MemoryLog.h"

namespace {

namespace fs = std::filesystem;
using backend::DataFolder;
using backend::FilePrefsStore;
using test::FaultyFileSystem;
using test::TempFolder;

// As the game writes it; an older game's file has no format version.
std::string Prefs(int coins, bool older = false) {
  return "{\n  \"coins\": \"" + std::to_string(coins) + "\"" + (older ? "" : ",\n  \"formatVersion\": \"1\"") + "\n}\n";
}

// An older time for a file, so that which of two files is newer does not hang on the clock.
void Age(const fs::path& p, int seconds) {
  fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
}

struct Game {
  test::MemoryLog log;
  std::shared_ptr<FaultyFileSystem> fs = std::make_shared<FaultyFileSystem>();
  std::unique_ptr<FilePrefsStore> prefs;
  std::unique_ptr<backend::LocalGamesService> games;
  void Open(const TempFolder& dir) {
    auto folder = std::make_shared<DataFolder>(dir.path(), log, fs);
    prefs = std::make_unique<FilePrefsStore>(folder, log);
    games = std::make_unique<backend::LocalGamesService>(folder, log);
  }
};

// One failed call while the newest file is read: the read is tried again, the newest record is
// used, and nothing is set aside or logged.
TEST(StoreRules, APassingReadErrorCostsNothing) {
  const struct {
    const char* call;
    int error;
  } faults[] = {{"Read", EIO}, {"Fstat", EIO}, {"Stat", EIO}, {"Read", EINTR}};
  for (const auto& f : faults) {
    TempFolder dir;
    TempFolder::Write(dir / "prefs.json", Prefs(9));
    TempFolder::Write(dir / "prefs.json.bak", Prefs(8));
    Game game;
    game.fs->FailNth(f.call, 1, f.error);
    game.Open(dir);
    EXPECT_TRUE(game.fs->Fired()) << f.call;
    EXPECT_EQ(game.prefs->GetString("coins"), "9") << f.call;
    EXPECT_TRUE(game.log.errors.empty()) << f.call << ": " << game.log.errors.front();
    EXPECT_EQ(dir.Count("prefs.json.unreadable-") + dir.Count("prefs.json.corrupt-"), 0) << f.call;
  }
}

// A file that cannot be read for a whole launch is moved aside and the backup played; once it
// reads again, a later launch uses it if nothing newer was stored meanwhile. A backup an older
// game wrote is rewritten in today's format, and still counts as the older generation.
TEST(StoreRules, AFileSetAsideAsUnreadableComesBackWhenItIsNewer) {
  for (const bool olderBackup : {false, true})
  for (const bool storedMeanwhile : {false, true}) {
    SCOPED_TRACE(std::string(olderBackup ? "a backup from an older game, " : "") +
                 (storedMeanwhile ? "stored meanwhile" : "nothing stored meanwhile"));
    TempFolder dir;
    TempFolder::Write(dir / "prefs.json.bak", Prefs(8, olderBackup));
    Age(dir / "prefs.json.bak", 60);
    TempFolder::Write(dir / "prefs.json", Prefs(9));
    Age(dir / "prefs.json", 30);
    {
      Game first;
      first.fs->MakeUnreadable("prefs.json");
      first.Open(dir);
      EXPECT_EQ(first.prefs->GetString("coins"), "8");
      EXPECT_EQ(dir.Count("prefs.json.unreadable-"), 1);
      bool saidNow = false;
      for (const std::string& line : first.log.errors) saidNow |= line.find("cannot be read now") != std::string::npos;
      EXPECT_TRUE(saidNow);
      first.prefs->SetString("coins", "8");  // the same record: nothing new
      if (storedMeanwhile) first.prefs->SetString("coins", "20");
    }
    {
      Game later;
      later.Open(dir);
      EXPECT_EQ(later.prefs->GetString("coins"), storedMeanwhile ? "20" : "9") << storedMeanwhile;
    }
    Game next;
    next.Open(dir);
    EXPECT_EQ(next.prefs->GetString("coins"), storedMeanwhile ? "20" : "9") << storedMeanwhile;
    EXPECT_TRUE(next.log.errors.empty()) << storedMeanwhile << ": " << (next.log.errors.empty() ? "" : next.log.errors[0]);
  }
}

// Whatever keeps the lock from being taken, the game says so once, writes nothing, and leaves
// another game's temporary file where it is.
TEST(StoreRules, ALockThatCannotBeTakenStoresNothingAndTouchesNothing) {
  struct Case {
    const char* name;
    void (*plant)(const TempFolder& dir, const TempFolder& elsewhere, FaultyFileSystem& fs);
  };
  const Case cases[] = {
      {"a folder", [](const TempFolder& d, const TempFolder&, FaultyFileSystem&) {
         fs::create_directories(d / "shardwick.lock");
       }},
      {"a dangling link", [](const TempFolder& d, const TempFolder& e, FaultyFileSystem&) {
         fs::create_symlink(e / "none" / "lock", d / "shardwick.lock");
       }},
      {"a link to a file elsewhere", [](const TempFolder& d, const TempFolder& e, FaultyFileSystem&) {
         TempFolder::Write(e / "lock", "");
         fs::create_symlink(e / "lock", d / "shardwick.lock");
       }},
      {"no permission", [](const TempFolder&, const TempFolder&, FaultyFileSystem& f) { f.Refuse("shardwick.lock"); }},
      {"flock refused", [](const TempFolder&, const TempFolder&, FaultyFileSystem& f) { f.FailNth("Flock", 1, ENOLCK); }},
  };
  for (const Case& c : cases) {
    TempFolder dir, elsewhere;
    TempFolder::Write(dir / "prefs.json", Prefs(351));
    TempFolder::Write(dir / "prefs.json.tmp-99999-0", "another game's store");
    Game game;
    c.plant(dir, elsewhere, *game.fs);
    game.Open(dir);
    EXPECT_TRUE(game.prefs->ReadOnly()) << c.name;
    EXPECT_EQ(game.prefs->GetString("coins"), "351") << c.name;
    game.prefs->SetString("coins", "300");
    game.games->ReportScore(5, "board", nullptr);
    EXPECT_EQ(TempFolder::Read(dir / "prefs.json"), Prefs(351)) << c.name;
    EXPECT_EQ(TempFolder::Read(dir / "prefs.json.tmp-99999-0"), "another game's store") << c.name;
    EXPECT_FALSE(fs::exists(dir / "games.json")) << c.name;
    EXPECT_EQ(dir.Count("prefs.json"), 2) << c.name;
    EXPECT_EQ(game.prefs->Tally().failed, 1) << c.name;
    EXPECT_EQ(game.games->Tally().failed, 1) << c.name;
    ASSERT_EQ(game.log.errors.size(), 1u) << c.name;
    EXPECT_NE(game.log.errors[0].find("cannot take the lock"), std::string::npos) << c.name << ": " << game.log.errors[0];
  }
}

// A kill between the backup step and the main rename leaves both names on one file; the next
// store must still leave the folder clean.
TEST(StoreRules, AFileAndItsBackupLinkedByAKillLeaveNoTemporaryBehind) {
  TempFolder dir;
  TempFolder::Write(dir / "prefs.json", Prefs(5));
  fs::create_hard_link(dir / "prefs.json", dir / "prefs.json.bak");
  test::MemoryLog log;
  FilePrefsStore store(dir.path(), log);
  store.SetString("coins", "6");
  EXPECT_EQ(TempFolder::Read(dir / "prefs.json"), Prefs(6));
  EXPECT_EQ(TempFolder::Read(dir / "prefs.json.bak"), Prefs(5));
  EXPECT_EQ(dir.Count("prefs.json.bak.tmp"), 0);
  EXPECT_EQ(dir.Count("prefs.json.tmp"), 0);
  EXPECT_TRUE(log.errors.empty());
}

// What a killed game leaves under a temporary name goes, whatever it is; what a link there
// points to stays.
TEST(StoreRules, LeftoversUnderTemporaryNamesAreClearedWhateverTheyAre) {
  TempFolder dir, elsewhere;
  TempFolder::Write(elsewhere / "victim", "precious");
  fs::create_directories(dir / "prefs.json.tmp-12-3" / "inside");
  TempFolder::Write(dir / "prefs.json.tmp-12-3" / "inside" / "f", "x");
  fs::create_directories(dir / "games.json.bak.tmp-4-5");
  fs::create_symlink(elsewhere.path(), dir / "games.json.tmp-6-7");
  TempFolder::Write(dir / "prefs.json.bak.tmp-8-9", "half");
  Game game;
  game.Open(dir);
  EXPECT_EQ(dir.Count("prefs.json.tmp") + dir.Count("prefs.json.bak.tmp"), 0);
  EXPECT_EQ(dir.Count("games.json.tmp") + dir.Count("games.json.bak.tmp"), 0);
  EXPECT_EQ(TempFolder::Read(elsewhere / "victim"), "precious");
}

// The start of a game stores what it loaded several times over; once the file and its backup
// both hold it, not one of those stores reaches the disk.
TEST(StoreRules, AStoreThatChangesNothingWritesNothing) {
  TempFolder dir;
  {
    Game first;
    first.Open(dir);
    first.prefs->SetString("coins", "5");
    first.games->ReportScore(30, "board", nullptr);
    EXPECT_EQ(first.fs->Renames(), 2);
  }
  Game again;
  again.Open(dir);
  // The first store of what the file holds brings the backup level: the newest record is then
  // held twice. After that the same record writes nothing.
  again.prefs->SetString("coins", "5");
  EXPECT_EQ(again.fs->Renames(), 2);  // the backup and the file
  const int before = again.fs->Calls();
  again.prefs->SetString("coins", "5");
  EXPECT_EQ(again.fs->Calls(), before);
  again.prefs->SetString("coins", "6");
  again.prefs->SetString("coins", "6");
  EXPECT_EQ(again.fs->Renames(), 6);
  again.prefs->SetString("coins", "6");
  EXPECT_EQ(again.fs->Renames(), 6);
  EXPECT_EQ(again.prefs->Tally().failed, 0);
}

}  // namespace
