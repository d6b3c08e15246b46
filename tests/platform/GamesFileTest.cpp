// A table of damaged games.json files, each met with and without a good backup, as prefs.json
// is met: no crash, no hang, the original kept aside (or, when it cannot be read, left where
// it is), the backup's boards used, never a good backup overwritten by an empty board, and
// every number range-checked.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include "backend/local/DataFolder.h"
#include "backend/local/LocalGamesService.h"
#include "platform/DamagedFile.h"
#include "platform/FaultyFileSystem.h"
#include "platform/TempFolder.h"
#include "support/MemoryLog.h"

namespace {

namespace fs = std::filesystem;
using backend::DataFolder;
using backend::LocalGamesService;
using test::TempFolder;

std::string Games(const std::string& achievement, const std::string& best, const std::string& score,
                  const std::string& date = "\"2026-12-20\"") {
  return "{\n  \"achievements\": {\n    \"stars\": " + achievement + "\n  },\n  \"leaderboards\": {\n    \"board\": " +
         best + "\n  },\n  \"scores\": {\n    \"board\": [\n      {\n        \"date\": " + date +
         ",\n        \"score\": " + score + "\n      }\n    ]\n  }\n}\n";
}

const std::string kGoodMain = Games("7.0", "308", "308");
const std::string kGoodBackup = Games("5.0", "250", "250");

using Kind = test::DamageKind;

struct Row {
  std::string name;
  Kind kind;
  std::string text;
  // With no backup, what the service keeps: the best score on "board" and the "stars" steps
  // (-1 for both when the file is kept and every store refused).
  int64_t best;
  double stars;
};

std::string Flipped(size_t at) {
  std::string t = kGoodMain;
  t[at] = static_cast<char>(t[at] ^ 0x04);
  return t;
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  rows.push_back({"a bit flipped in the middle", Kind::Text, Flipped(kGoodMain.size() / 2), 0, 0});
  rows.push_back({"a brace flipped", Kind::Text, Flipped(0), 0, 0});
  rows.push_back({"truncated", Kind::Text, kGoodMain.substr(0, kGoodMain.size() / 3), 0, 0});
  rows.push_back({"empty", Kind::Text, "", 0, 0});
  rows.push_back({"an array", Kind::Text, "[1, 2]", 0, 0});
  rows.push_back({"deep", Kind::Text, std::string(100000, '['), 0, 0});
  rows.push_back({"a score of 1e300", Kind::Text, Games("7.0", "1e300", "1e300"), 0, 7});
  rows.push_back({"a score past int64", Kind::Text, Games("7.0", "18446744073709551615", "308"), 0, 7});
  rows.push_back({"a fractional score", Kind::Text, Games("7.0", "308", "308.5"), 308, 7});
  rows.push_back({"a score as text", Kind::Text, Games("7.0", "\"308\"", "308"), 0, 7});
  rows.push_back({"steps of 1e300", Kind::Text, Games("1e300", "308", "308"), 308, 0});
  rows.push_back({"negative steps", Kind::Text, Games("-1", "308", "308"), 308, 0});
  rows.push_back({"steps as text", Kind::Text, Games("\"x\"", "308", "308"), 308, 0});
  rows.push_back({"a date that is a number", Kind::Text, Games("7.0", "308", "308", "5"), 308, 7});
  rows.push_back({"too large", Kind::Text, kGoodMain + std::string(backend::AtomicFile::kMaxBytes, ' '), 0, 0});
  rows.push_back({"a directory", Kind::Directory, "", 0, 0});
  rows.push_back({"a FIFO", Kind::Fifo, "", 0, 0});
  rows.push_back({"a link to /dev/urandom", Kind::DeviceLink, "", 0, 0});
  rows.push_back({"a sparse 2 GB file", Kind::Sparse, "", 0, 0});
  rows.push_back({"unreadable", Kind::Unreadable, kGoodMain, -1, -1});
  return rows;
}

void Place(const fs::path& main, const Row& row) { test::PlaceDamage(main, row.kind, row.text, "/dev/urandom"); }

int Aside(const TempFolder& dir) { return dir.Count("games.json.corrupt-") + dir.Count("games.json.unreadable-"); }

struct Launch {
  test::MemoryLog log;
  std::shared_ptr<test::FaultyFileSystem> fs = std::make_shared<test::FaultyFileSystem>();
  std::unique_ptr<LocalGamesService> games;
  Launch(const TempFolder& dir, Kind kind) {
    if (kind == Kind::Unreadable) fs->MakeUnreadable("games.json");
    games = std::make_unique<LocalGamesService>(std::make_shared<DataFolder>(dir.path(), log, fs), log,
                                                [] { return std::string("2026-12-25"); });
  }
};

TEST(GamesFile, EveryDamagedFileIsKeptAsideAndTheBackupsBoardsUsed) {
  const std::vector<Row> rows = Rows();
  for (const Row& row : rows) {
    {  // with a good backup: its boards are used, and it is still there after a run's stores
      TempFolder dir;
      TempFolder::Write(dir / "games.json.bak", kGoodBackup);
      Place(dir / "games.json", row);
      {
        Launch game(dir, row.kind);
        EXPECT_EQ(game.games->BestScore("board"), 250) << row.name;
        EXPECT_EQ(game.games->Achievement("stars"), 5) << row.name;
        EXPECT_FALSE(game.log.errors.empty()) << row.name;
        EXPECT_EQ(Aside(dir), 1) << row.name;
        game.games->IncrementAchievement("stars", 1, nullptr);
        game.games->ReportScore(120, "board", nullptr);
        EXPECT_EQ(game.games->Tally().failed, 0) << row.name;
        // Rolled on by the stores, but never to an empty board.
        EXPECT_NE(TempFolder::Read(dir / "games.json.bak").find("\"board\": 250"), std::string::npos) << row.name;
      }
      Launch next(dir, Kind::Text);
      EXPECT_EQ(next.games->BestScore("board"), 250) << row.name;
      EXPECT_EQ(next.games->Achievement("stars"), 6) << row.name;
      EXPECT_EQ(next.games->Scores("board").size(), 2u) << row.name;
      EXPECT_TRUE(next.log.errors.empty()) << row.name;
    }
    {  // alone: what is in range is kept, and a file that cannot be read is never written over
      TempFolder dir;
      Place(dir / "games.json", row);
      Launch game(dir, row.kind);
      if (row.best < 0) {
        EXPECT_EQ(Aside(dir), 0) << row.name;
        game.games->ReportScore(120, "board", nullptr);
        EXPECT_TRUE(game.games->Tally().lastFailed) << row.name;
        EXPECT_EQ(TempFolder::Read(dir / "games.json"), row.text) << row.name;
        EXPECT_FALSE(fs::exists(dir / "games.json.bak")) << row.name;
      } else {
        EXPECT_EQ(game.games->BestScore("board"), row.best) << row.name;
        EXPECT_EQ(game.games->Achievement("stars"), row.stars) << row.name;
        EXPECT_EQ(Aside(dir), 1) << row.name;
        for (const auto& e : game.games->Scores("board")) EXPECT_LE(e.score, 308) << row.name;
      }
    }
  }
  std::cout << "[ games    ] " << rows.size() << " damaged files, " << 3 * rows.size() << " launches\n";
}

// Two runs stored, one bit flipped, one more run: nothing of the first two is lost.
TEST(GamesFile, AFlippedBitAfterTwoRunsLosesNeitherRun) {
  TempFolder dir;
  test::MemoryLog log;
  {
    LocalGamesService games(dir.path(), log);
    games.IncrementAchievement("stars", 3, nullptr);
    games.ReportScore(200, "board", nullptr);
    games.IncrementAchievement("stars", 4, nullptr);
    games.ReportScore(308, "board", nullptr);
  }
  std::string text = TempFolder::Read(dir / "games.json");
  text[text.size() / 2] = static_cast<char>(text[text.size() / 2] ^ 0x20);
  TempFolder::Write(dir / "games.json", text);
  {
    test::MemoryLog fresh;
    LocalGamesService games(dir.path(), fresh);
    games.ReportScore(150, "board", nullptr);
  }
  LocalGamesService again(dir.path(), log);
  EXPECT_GE(again.BestScore("board"), 200);
  EXPECT_GE(again.Achievement("stars"), 3);
  EXPECT_GE(again.Scores("board").size(), 2u);
  EXPECT_NE(TempFolder::Read(dir / "games.json.bak").find("200"), std::string::npos);
}

}  // namespace
