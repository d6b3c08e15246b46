// The menu's Watch and Share of the run just ended, a shared link watched before play, and the
// best run racing the next one as a ghost, through the headless shell and a real data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/HeadlessShell.h"
#include "app/ReplayDesk.h"
#include "platform/TempFolder.h"

namespace {

using test::TempFolder;

// Throws to the left every 0.3 s from 1 s to 40 s: the run is lost well before 44 s.
std::vector<std::string> LosingRun() {
  std::vector<std::string> args = {"--seed", "8", "--tap", "0.5:startButton"};
  for (int i = 0; i <= 130; ++i) {
    args.push_back("--tap");
    args.push_back(std::to_string(1.0 + 0.3 * i) + ":left");
  }
  return args;
}

// data: the data folder's name, shared by the calls that name the same one.
nlohmann::json Play(const TempFolder& dir, const std::string& data, const std::string& tag,
                    std::vector<std::string> script) {
  std::vector<std::string> args = {"--headless", "--data-dir", (dir / data).string(), "--state-out",
                                   (dir / (tag + ".json")).string()};
  args.insert(args.end(), script.begin(), script.end());
  const auto parsed = app::CommandLine::Parse(args);
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(app::HeadlessShell(parsed.options).Run(), 0) << tag;
  return nlohmann::json::parse(TempFolder::Read(dir / (tag + ".json")), nullptr, false);
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

bool Shows(const nlohmann::json& state, const std::string& name) {
  const nlohmann::json& labels = state.at("labels");
  return std::any_of(labels.begin(), labels.end(), [&](const nlohmann::json& l) { return l.at("name") == name; });
}

TEST(Watch, TheLastRunPlaysAgainAndTheGameComesBackAsItWas) {
  TempFolder dir;
  const nlohmann::json during = Play(dir, "a", "during", Join(LosingRun(), {"--tap", "46:watchButton", "--seconds", "50"}));
  ASSERT_TRUE(during.at("watching").get<bool>());
  EXPECT_TRUE(during.at("isStartGame").get<bool>()) << "the watched run is being played";
  // A tap ends a Watch: no pause button offers what it would not do.
  const nlohmann::json& buttons = during.at("buttons");
  const auto pause = std::find_if(buttons.begin(), buttons.end(), [](const nlohmann::json& b) { return b.at("name") == "pauseButton"; });
  ASSERT_NE(pause, buttons.end());
  EXPECT_FALSE(pause->at("reachable").get<bool>());
  EXPECT_TRUE(Shows(during, "replayBadge")) << "a watched run says it is one";

  const nlohmann::json back = Play(dir, "b", "back", Join(LosingRun(), {"--tap", "46:watchButton", "--tap", "93:shareRunButton",
                                                                   "--seconds", "95"}));
  ASSERT_FALSE(back.at("watching").get<bool>());
  EXPECT_FALSE(back.at("isStartGame").get<bool>());
  ASSERT_TRUE(back.at("lastScore").is_number()) << "the menu shows the run it showed before";
  EXPECT_TRUE(Shows(back, "watchButton"));
  EXPECT_FALSE(Shows(back, "replayBadge"));
  // The first run was a new best, and the card says so still after it was watched.
  EXPECT_TRUE(Shows(back, "newBest"));
  EXPECT_FALSE(Shows(back, "resultGap"));
  // The playback reached no service: one score reported, by the run itself.
  const nlohmann::json& reports = back.at("reports");
  EXPECT_EQ(std::count_if(reports.begin(), reports.end(), [](const nlohmann::json& r) { return r.at("call") == "ReportScore"; }), 1);

  // Shared: a file in the data folder and its link, which --watch plays before the game.
  ASSERT_EQ(back.at("shares").size(), 1u);
  const std::string file = back.at("shares")[0].at("file");
  EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
  EXPECT_EQ(std::filesystem::path(file).parent_path(), dir / "b" / app::ReplayDesk::kFolder);
  const std::string text = back.at("shares")[0].at("text");
  const std::size_t link = text.find("index.html#replay=");
  ASSERT_NE(link, std::string::npos) << text;
  for (const std::string& watched : {text.substr(link), file}) {
    const nlohmann::json linked = Play(dir, "c", "linked", {"--watch", watched, "--seconds", "5"});
    EXPECT_TRUE(linked.at("watching").get<bool>()) << watched;
    EXPECT_TRUE(linked.at("isStartGame").get<bool>()) << watched;
  }
  const nlohmann::json refused = Play(dir, "c", "refused", {"--watch", "index.html#replay=AAAA", "--seconds", "1"});
  EXPECT_FALSE(refused.at("watching").get<bool>()) << "a link that cannot be played leaves the game as it is";
}

TEST(Watch, TheBestRunRacesTheNextOneAsAGhost) {
  TempFolder dir;
  Play(dir, "d", "best", Join(LosingRun(), {"--seconds", "45"}));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "d" / app::ReplayDesk::kFolder / app::ReplayDesk::kBestReplay));
  const nlohmann::json next = Play(dir, "d", "next", {"--seed", "9", "--tap", "0.5:startButton", "--seconds", "6"});
  const nlohmann::json& labels = next.at("labels");
  const auto ghost = std::find_if(labels.begin(), labels.end(), [](const nlohmann::json& l) { return l.at("name") == "ghost"; });
  ASSERT_NE(ghost, labels.end()) << labels.dump();
  EXPECT_NE(ghost->at("text").get<std::string>().find("BEST"), std::string::npos);
}

}  // namespace
