// The game as scripts run it, headless, with a games server on loopback: the state file's
// "online" member and the leaderboard screen, online, offline and with the server turned off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/HeadlessShell.h"
#include "online/FakeGamesApi.h"
#include "platform/TempFolder.h"

namespace {

using test::FakeGamesApi;
using test::LoopbackServer;
using test::TempFolder;

// Runs one whole launch and returns its state file. The tap at 1 s opens the leaderboard, the
// picture is taken at 1.5 s and the run ends at 1.6 s, so the server has about a second to answer
// before the board is opened. Launches share their settings when they are given the same data
// folder.
nlohmann::json RunGame(const TempFolder& dir, const std::string& lang, std::vector<std::string> extra,
                       const std::string& data = "data") {
  std::vector<std::string> args = {"--headless", "--seed", "3", "--lang", lang, "--data-dir", (dir / data).string(),
                                   "--state-out", (dir / "state.json").string(), "--realtime", "--seconds", "1.6",
                                   "--tap", "1:leaderboardButton", "--screenshot", "1.5:" + (dir / "board.png").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  const auto parsed = app::CommandLine::Parse(args);
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(app::HeadlessShell(parsed.options).Run(), 0);
  // With exceptions off, a broken state file gives a discarded value here and not a throw.
  return nlohmann::json::parse(TempFolder::Read(dir / "state.json"), nullptr, false);
}

// Set SHARDWICK_SHOT_DIR to keep the pictures for a look.
void Keep(const TempFolder& dir, const std::string& name) {
  const char* keep = std::getenv("SHARDWICK_SHOT_DIR");
  if (keep == nullptr) return;
  // The error code keeps a failed copy from throwing and so from failing the test.
  std::error_code ec;
  std::filesystem::copy_file(dir / "board.png", std::filesystem::path(keep) / name,
                             std::filesystem::copy_options::overwrite_existing, ec);
}

TEST(OnlineShell, TheLeaderboardShowsTheWorldOnlineAndTheLastBoardSeenOffline) {
  FakeGamesApi api;
  // Twelve players score 2000, 1850 and so on down to 350; the board shows ten, so the last one
  // listed has 2000 - 1350 = 650.
  for (int i = 0; i < 12; ++i) api.AddPlayer("Ninja" + std::string(1, static_cast<char>('A' + i)), 2000 - 150 * i);
  auto server = std::make_unique<LoopbackServer>(api.Handler());
  TempFolder dir;
  nlohmann::json state = RunGame(dir, "en", {"--server", server->Url()});
  nlohmann::json online = state["online"];
  EXPECT_EQ(online["status"], "online");
  EXPECT_EQ(online["waiting"], 0);
  EXPECT_FALSE(online["name"].get<std::string>().empty());
  ASSERT_EQ(online["global"].size(), 10u);
  EXPECT_EQ(online["global"][0]["name"], "NinjaA");
  EXPECT_EQ(online["global"][0]["rank"], 1);
  EXPECT_EQ(online["global"][9]["score"], 2000 - 150 * 9);
  EXPECT_EQ(state["overlay"], "leaderboard");
  Keep(dir, "leaderboard-online.png");

  // The setting is kept: the next launch goes to the same server, finds it gone, and says so.
  server->Stop();
  // No --server is passed here: the address must come from the data folder.
  state = RunGame(dir, "ru", {});
  online = state["online"];
  EXPECT_EQ(online["status"], "offline");
  // Url() still gives the old address after Stop, because the port number is kept.
  EXPECT_EQ(online["server"], server->Url());
  EXPECT_EQ(online["global"].size(), 10u) << "the last board seen stays on show";
  Keep(dir, "leaderboard-offline-ru.png");

  state = RunGame(dir, "en", {"--server", "off"});
  EXPECT_EQ(state["online"]["status"], "off");
  state = RunGame(dir, "en", {});
  EXPECT_EQ(state["online"]["status"], "off") << "'off' forgets the setting";
}

}  // namespace

namespace {

TEST(OnlineShell, TheCodeShownOnOneDeviceCarriesThePlayerToAnother) {
  FakeGamesApi api;
  LoopbackServer server(api.Handler());
  TempFolder dir;
  // The second tap, at 1.2 s, follows the one that opens the leaderboard and comes before the
  // picture.
  const nlohmann::json shown = RunGame(dir, "en", {"--server", server.Url(), "--tap", "1.2:linkDeviceButton"}, "desktop");
  Keep(dir, "leaderboard-link-code.png");
  const std::string code = shown["online"]["linkCode"];
  ASSERT_FALSE(code.empty());
  // A different data folder stands for the other device. The first state was parsed before this
  // run overwrites the file.
  const nlohmann::json other = RunGame(dir, "en", {"--server", server.Url(), "--link", code}, "browser");
  EXPECT_EQ(other["online"]["status"], "online");
  EXPECT_EQ(other["online"]["playerId"], shown["online"]["playerId"]);
}

}  // namespace
