#include "backend/local/FilePrefsStore.h"
#include "backend/local/DataFolder.h"
#include "backend/local/LocalGamesService.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/TempFolder.h"
#include "support/MemoryLog.h"

namespace {

using backend::FilePrefsStore;
using test::TempFolder;

TEST(FilePrefsStore, MissingFileStartsCleanWithoutError) {
  TempFolder dir;
  test::MemoryLog log;
  FilePrefsStore store(dir / "nested" / "data", log);
  EXPECT_TRUE(store.Keys().empty());
  EXPECT_TRUE(log.errors.empty());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "nested" / "data"));
}

TEST(FilePrefsStore, ValuesSurviveANewInstance) {
  TempFolder dir;
  test::MemoryLog log;
  {
    FilePrefsStore store(dir.path(), log);
    store.SetString("bestScore", "42");
    store.SetString("skin", "Кот \"ninja\"");
    store.SetString("bestScore", "43");
  }
  FilePrefsStore again(dir.path(), log);
  EXPECT_EQ(again.GetString("bestScore"), "43");
  EXPECT_EQ(again.GetString("skin"), "Кот \"ninja\"");
  EXPECT_EQ(again.GetString("absent", "fallback"), "fallback");
  EXPECT_TRUE(again.HasKey("skin"));
  EXPECT_FALSE(again.HasKey("absent"));
  EXPECT_EQ(again.Keys(), (std::vector<std::string>{"bestScore", "skin"}));
  EXPECT_TRUE(log.errors.empty());
}

// A file from before the format was versioned reads as it did; the next store writes the
// version beside the game's keys, and the game never sees it among them.
TEST(FilePrefsStore, AnUnversionedFileReadsAsBeforeAndIsWrittenWithItsVersion) {
  TempFolder dir;
  test::MemoryLog log;
  TempFolder::Write(dir / "prefs.json", "{\n  \"SV\": \"{}\",\n  \"Tutorial\": \"Success\"\n}\n");
  {
    FilePrefsStore store(dir.path(), log);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"SV", "Tutorial"}));
    store.SetString("Skin", "0");
    EXPECT_EQ(TempFolder::Read(store.Path()),
              "{\n  \"SV\": \"{}\",\n  \"Skin\": \"0\",\n  \"Tutorial\": \"Success\",\n  \"formatVersion\": \"1\"\n}\n");
  }
  FilePrefsStore again(dir.path(), log);
  EXPECT_EQ(again.Keys(), (std::vector<std::string>{"SV", "Skin", "Tutorial"}));
  EXPECT_TRUE(log.errors.empty());
}

TEST(FilePrefsStore, KeepsThePreviousFileAsBackup) {
  TempFolder dir;
  test::MemoryLog log;
  FilePrefsStore store(dir.path(), log);
  store.SetString("coins", "1");
  store.SetString("coins", "2");
  EXPECT_NE(TempFolder::Read(dir / "prefs.json.bak").find("\"1\""), std::string::npos);
  EXPECT_NE(TempFolder::Read(dir / "prefs.json").find("\"2\""), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.tmp"));
}

TEST(FilePrefsStore, OldContentSurvivesAWriteThatFailsHalfWay) {
  TempFolder dir;
  test::MemoryLog log;
  {
    FilePrefsStore store(dir.path(), log);
    store.SetString("bestScore", "10");
    const std::string before = TempFolder::Read(store.Path());
    store.File().SetWriter([](int fd, std::string_view bytes) {
      // Half the bytes reach the disk, then the write gives up, as a full disk would.
      const size_t half = bytes.size() / 2;
      EXPECT_EQ(::write(fd, bytes.data(), half), static_cast<ssize_t>(half));
      return false;
    });
    store.SetString("bestScore", "99");
    EXPECT_EQ(TempFolder::Read(store.Path()), before);
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.tmp"));
  }
  FilePrefsStore again(dir.path(), log);
  EXPECT_EQ(again.GetString("bestScore"), "10");
}

// The browser build persists its folder from this hook: it must see every store that reached
// the file, with the new content already in place, and none that did not.
TEST(FilePrefsStore, ReplacedHookRunsOnceForEachStoreThatReachedTheFile) {
  TempFolder dir;
  test::MemoryLog log;
  FilePrefsStore store(dir.path(), log);
  std::vector<std::string> seen;
  store.File().SetOnReplaced([&] { seen.push_back(TempFolder::Read(store.Path())); });
  store.SetString("bestScore", "10");
  store.File().SetWriter([](int, std::string_view) { return false; });
  store.SetString("bestScore", "99");
  store.File().SetWriter(nullptr);
  store.SetString("bestScore", "11");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].find("10"), std::string::npos);
  EXPECT_NE(seen[1].find("11"), std::string::npos);
}

// The game stores its unchanged record at several moments of every start. A store is left out
// only where it would change neither file: the file and its backup end as every store made
// would leave them, and a store after a failed one is made again.
TEST(FilePrefsStore, AStoreThatWouldChangeNeitherFileIsNotMade) {
  TempFolder dir;
  test::MemoryLog log;
  int replaced = 0;
  const auto holds = [&](const char* file, const char* value) {
    return TempFolder::Read(dir / file).find(std::string("\"SV\": \"") + value + "\"") != std::string::npos;
  };
  {
    FilePrefsStore store(dir.path(), log);
    store.File().SetOnReplaced([&] { ++replaced; });
    for (const char* value : {"a", "a", "a", "b"}) store.SetString("SV", value);
    EXPECT_EQ(replaced, 3);
    EXPECT_TRUE(holds("prefs.json", "b") && holds("prefs.json.bak", "a"));
    store.File().SetWriter([](int, std::string_view) { return false; });
    store.SetString("SV", "c");
    store.File().SetWriter(nullptr);
    store.SetString("SV", "c");
    EXPECT_EQ(replaced, 4);
    EXPECT_EQ(store.Tally().tried, 6);
    EXPECT_EQ(store.Tally().failed, 1);
  }
  {
    // A restart: the backup is a store behind, so the first store of the same record is made.
    FilePrefsStore store(dir.path(), log);
    store.File().SetOnReplaced([&] { ++replaced; });
    store.SetString("SV", "c");
    store.SetString("SV", "c");
    EXPECT_EQ(replaced, 5);
    EXPECT_TRUE(holds("prefs.json", "c") && holds("prefs.json.bak", "c"));
  }
  {
    FilePrefsStore store(dir.path(), log);
    store.File().SetOnReplaced([&] { ++replaced; });
    store.SetString("SV", "c");
    EXPECT_EQ(replaced, 5);
  }
  // A file in an older layout is written again in the new one.
  TempFolder::Write(dir / "prefs.json", "{\"SV\": \"c\"}");
  TempFolder::Write(dir / "prefs.json.bak", "{\"SV\": \"c\"}");
  FilePrefsStore old(dir.path(), log);
  old.File().SetOnReplaced([&] { ++replaced; });
  old.SetString("SV", "c");
  EXPECT_EQ(replaced, 6);
  EXPECT_NE(TempFolder::Read(dir / "prefs.json").find("formatVersion"), std::string::npos);
  EXPECT_EQ(log.errors.size(), 1u);  // the failed store's
}

TEST(FilePrefsStore, HalfWrittenTempFromACrashIsIgnored) {
  TempFolder dir;
  test::MemoryLog log;
  { FilePrefsStore(dir.path(), log).SetString("coins", "5"); }
  TempFolder::Write(dir / "prefs.json.tmp", "{\"coins\": \"9");
  FilePrefsStore store(dir.path(), log);
  EXPECT_EQ(store.GetString("coins"), "5");
  store.SetString("coins", "6");
  test::MemoryLog second;  // says the folder is in use: store still holds it
  EXPECT_EQ(FilePrefsStore(dir.path(), second).GetString("coins"), "6");
  EXPECT_TRUE(log.errors.empty());
}

TEST(FilePrefsStore, UnparseableFileIsSetAsideAndTheBackupUsed) {
  TempFolder dir;
  test::MemoryLog log;
  {
    FilePrefsStore store(dir.path(), log);
    store.SetString("coins", "7");
    store.SetString("coins", "8");  // prefs.json.bak now holds 7
  }
  const std::string garbage = "{\"coins\": \"8\", trunc";
  for (int round = 0; round < 2; ++round) {
    TempFolder::Write(dir / "prefs.json", garbage);
    test::MemoryLog fresh;
    FilePrefsStore store(dir.path(), fresh);
    EXPECT_EQ(store.GetString("coins"), "7");
    EXPECT_FALSE(fresh.errors.empty());
    // Twice in the same second: the second set-aside file must not replace the first.
    EXPECT_EQ(dir.Count("prefs.json.corrupt-"), round + 1);
  }
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) {
      EXPECT_EQ(TempFolder::Read(e.path()), garbage);
    }
  }
  EXPECT_EQ(FilePrefsStore(dir.path(), log).GetString("coins"), "7");
}

TEST(FilePrefsStore, WrongShapesCountAsCorrupt) {
  for (const std::string text : {"[]", "{\"coins\": 3}", "", "\"text\"", "{\"a\": {\"b\": \"c\"}}"}) {
    TempFolder dir;
    test::MemoryLog log;
    TempFolder::Write(dir / "prefs.json", text);
    FilePrefsStore store(dir.path(), log);
    EXPECT_TRUE(store.Keys().empty()) << text;
    EXPECT_EQ(dir.Count("prefs.json.corrupt-"), 1) << text;
    EXPECT_FALSE(log.errors.empty()) << text;
  }
}

TEST(FilePrefsStore, BothFilesBadStartsClean) {
  TempFolder dir;
  test::MemoryLog log;
  TempFolder::Write(dir / "prefs.json", "not json");
  TempFolder::Write(dir / "prefs.json.bak", "{\"half");
  FilePrefsStore store(dir.path(), log);
  EXPECT_TRUE(store.Keys().empty());
  EXPECT_GE(log.errors.size(), 2u);
  EXPECT_EQ(log.errors.back(), "prefs: no usable backup; starting with empty preferences");
  store.SetString("coins", "1");
  EXPECT_EQ(FilePrefsStore(dir.path(), log).GetString("coins"), "1");
}

}  // namespace

namespace {

using backend::DataFolder;

TEST(FilePrefsStore, AMissingFileWithAGoodBackupUsesTheBackup) {
  TempFolder dir;
  test::MemoryLog log;
  {
    FilePrefsStore store(dir.path(), log);
    store.SetString("coins", "7");
    store.SetString("coins", "8");
  }
  std::filesystem::remove(dir / "prefs.json");
  test::MemoryLog fresh;
  {
    FilePrefsStore store(dir.path(), fresh);
    EXPECT_EQ(store.GetString("coins"), "7");
    EXPECT_EQ(fresh.errors, (std::vector<std::string>{"prefs: using the backup " + (dir / "prefs.json.bak").string()}));
    // Rewritten at once from the backup, which stays as it was.
    EXPECT_NE(TempFolder::Read(dir / "prefs.json").find("\"7\""), std::string::npos);
    EXPECT_NE(TempFolder::Read(dir / "prefs.json.bak").find("\"7\""), std::string::npos);
  }
}

// A file whose one bad value fails the check keeps its other, newer values; the bad one comes
// from the backup.
TEST(FilePrefsStore, ABadValueIsTakenFromTheBackupAndTheRestKept) {
  TempFolder dir;
  test::MemoryLog log;
  TempFolder::Write(dir / "prefs.json.bak", "{\"SV\": \"good 1\", \"Tutorial\": \"Success\"}");
  TempFolder::Write(dir / "prefs.json", "{\"SV\": \"bad\", \"Tutorial\": \"Success\", \"Skin\": \"0\"}");
  auto good = [](const std::string& key, const std::string& value) { return key != "SV" || value.rfind("good", 0) == 0; };
  FilePrefsStore store(std::make_shared<DataFolder>(dir.path(), log), log, good);
  EXPECT_EQ(store.GetString("SV"), "good 1");
  EXPECT_EQ(store.GetString("Skin"), "0");
  EXPECT_EQ(dir.Count("prefs.json.corrupt-"), 1);
  store.SetString("SV", "good 2");
  EXPECT_NE(TempFolder::Read(dir / "prefs.json.bak").find("good 1"), std::string::npos);
}

// Both local stores share one lock: the second game on a folder says so once, stores nothing
// and leaves the first one's files as they are.
TEST(FilePrefsStore, ASecondGameOnTheFolderStoresNothingAndSaysSoOnce) {
  TempFolder dir;
  test::MemoryLog log;
  auto first = std::make_shared<DataFolder>(dir.path(), log);
  FilePrefsStore prefs(first, log);
  prefs.SetString("coins", "5");
  const std::string before = TempFolder::Read(dir / "prefs.json");
  test::MemoryLog second;
  {
    auto folder = std::make_shared<DataFolder>(dir.path(), second);
    FilePrefsStore stale(folder, second);
    backend::LocalGamesService games(folder, second);
    EXPECT_TRUE(stale.ReadOnly());
    EXPECT_EQ(stale.GetString("coins"), "5");
    stale.SetString("coins", "1");
    games.ReportScore(10, "board", nullptr);
    EXPECT_EQ(stale.Tally().failed, 0);
  }
  EXPECT_EQ(second.errors.size(), 1u);
  EXPECT_NE(second.errors[0].find("in use by another game"), std::string::npos);
  EXPECT_EQ(TempFolder::Read(dir / "prefs.json"), before);
  EXPECT_FALSE(std::filesystem::exists(dir / "games.json"));
  EXPECT_TRUE(log.errors.empty());
}

// The player's settings live beside the save in a file of their own: a damaged one is set aside
// under its own name and its backup used, and the save beside it is neither read nor touched.
TEST(FilePrefsStore, ASecondFileInTheFolderKeepsTheRulesAndLeavesTheSaveAlone) {
  TempFolder dir;
  test::MemoryLog log;
  {
    auto folder = std::make_shared<DataFolder>(dir.path(), log);
    FilePrefsStore prefs(folder, log);
    FilePrefsStore settings(folder, log, nullptr, "settings.json");
    prefs.SetString("SV", "progress");
    settings.SetString("largerText", "0");
    settings.SetString("largerText", "1");  // settings.json.bak now holds "0"
  }
  const std::string save = TempFolder::Read(dir / "prefs.json");
  const std::string garbage = "{\"largerText\": \"1\", trunc";
  TempFolder::Write(dir / "settings.json", garbage);
  test::MemoryLog fresh;
  auto again = std::make_shared<DataFolder>(dir.path(), fresh);
  FilePrefsStore prefs(again, fresh);
  FilePrefsStore settings(again, fresh, nullptr, "settings.json");
  EXPECT_EQ(settings.GetString("largerText"), "0");
  EXPECT_FALSE(settings.HasKey("SV"));
  EXPECT_EQ(dir.Count("settings.json.corrupt-"), 1);
  EXPECT_EQ(dir.Count("prefs.json.corrupt-"), 0);
  EXPECT_FALSE(fresh.errors.empty());
  for (const std::string& e : fresh.errors) EXPECT_EQ(e.find("prefs.json"), std::string::npos) << e;
  EXPECT_EQ(prefs.GetString("SV"), "progress");
  EXPECT_FALSE(prefs.HasKey("largerText"));
  settings.SetString("vibration", "0");
  EXPECT_EQ(TempFolder::Read(dir / "prefs.json"), save);
}

}  // namespace
