// The services end to end through the headless shell: the shared picture is the frame as
// drawn, the state file records shares, links and the video, and Esc closes a screen first.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/HeadlessShell.h"
#include "platform/TempFolder.h"
#include "support/PngFile.h"
#include "ui/UIController.h"

namespace {

using test::TempFolder;

// Each run has a data folder of its own unless it names one.
int RunShell(const TempFolder& dir, std::vector<std::string> extra, const std::string& data = "") {
  static int runs = 0;
  const std::string folder = data.empty() ? "data" + std::to_string(runs++) : data;
  std::vector<std::string> args = {"--headless", "--seed", "3", "--lang", "en", "--data-dir", (dir / folder).string(),
                                   "--state-out", (dir / "state.json").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  const auto parsed = app::CommandLine::Parse(args);
  EXPECT_EQ(parsed.error, "");
  return app::HeadlessShell(parsed.options).Run();
}

nlohmann::json State(const TempFolder& dir) { return nlohmann::json::parse(TempFolder::Read(dir / "state.json")); }

// Decoded to 8-bit RGB rows, whatever the file's own format.
std::vector<uint8_t> Rgb(const std::string& file, int* w, int* h) { return test::ReadPngRgb(file, w, h); }

TEST(ServicesShell, TheSharedPictureIsTheFrameOfThePressAsDrawn) {
  TempFolder dir;
  const std::string shot = (dir / "press.png").string();
  // The press is delivered before the step that begins at 0.5 s, the one a screenshot at
  // 0.505 s shows (steps are 1/120 s, a frame each at --fps 120).
  ASSERT_EQ(RunShell(dir, {"--fps", "120", "--seconds", "1", "--tap", "0.2:socialButton", "--tap", "0.5:shareButton",
                      "--screenshot", "0.505:" + shot},
                "data"),
            0);
  const std::string picture = (dir / "data" / "cache" / "shared_img.png").string();
  int w = 0, h = 0, sw = 0, sh = 0;
  const std::vector<uint8_t> shared = Rgb(picture, &w, &h);
  const std::vector<uint8_t> screenshot = Rgb(shot, &sw, &sh);
  ASSERT_FALSE(shared.empty());
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 1080);
  EXPECT_EQ(shared, screenshot);

  const nlohmann::json state = State(dir);
  ASSERT_EQ(state["shares"].size(), 1u);
  EXPECT_EQ(state["shares"][0]["file"], picture);
  EXPECT_EQ(state["shares"][0]["subject"], "MyBestScore");
  EXPECT_EQ(state["shares"][0]["text"], "My new record in #Shardwick is 0 Can you surpass my record ;) ?");
  EXPECT_EQ(TempFolder::Read(dir / "data" / "cache" / "shared_text.txt"),
            "MyBestScore\nMy new record in #Shardwick is 0 Can you surpass my record ;) ?\n");
  EXPECT_EQ(state["openedUrls"], nlohmann::json::array({sw::UIController::kFacebookUrl}));
  EXPECT_EQ(state["overlay"], "share");
  const nlohmann::json& video = state["video"];
  EXPECT_EQ(video["showing"], false);
  EXPECT_EQ(video["videoAdsBool"], true);
  EXPECT_EQ(video["showVideoADSCount"], 0);
  EXPECT_EQ(video["adsTimer"], 0.0);
  EXPECT_EQ(video["fill"], 1.0);
}

TEST(ServicesShell, EscapeClosesAnOpenScreenBeforeItQuits) {
  TempFolder dir;
  ASSERT_EQ(RunShell(dir, {"--seconds", "1.5", "--tap", "0.3:leaderboardButton", "--key", "0.6:Escape"}), 0);
  nlohmann::json state = State(dir);
  EXPECT_NEAR(state.value("time", 0.0), 1.5, 0.02);  // the first Esc only closed the screen
  EXPECT_TRUE(state["overlay"].is_null());
  ASSERT_EQ(RunShell(dir, {"--seconds", "1.5", "--tap", "0.3:achievementsButton", "--key", "0.6:Escape", "--key",
                      "0.9:Escape"}),
            0);
  EXPECT_NEAR(State(dir).value("time", 0.0), 0.9, 0.02);
}

TEST(ServicesShell, TheVideoPlaysOverTheMenuThenTheCooldownRuns) {
  TempFolder dir;
  ASSERT_EQ(RunShell(dir, {"--seconds", "2.5", "--tap", "1.5:videoButton"}), 0);
  nlohmann::json state = State(dir);
  EXPECT_EQ(state["overlay"], "video");
  EXPECT_EQ(state["video"]["showing"], true);
  EXPECT_EQ(state["video"]["showVideoADSCount"], 1);
  // A start press in the very frame of the video press, and one while it plays.
  ASSERT_EQ(RunShell(dir, {"--seconds", "5", "--tap", "1.5:videoButton", "--tap", "1.5:startButton", "--key",
                           "2:Return"}),
            0);
  state = State(dir);
  EXPECT_TRUE(state["overlay"].is_null());
  EXPECT_EQ(state.value("isStartGame", true), false);  // the press during the video reached nothing
  EXPECT_EQ(state["video"]["showVideoADSCount"], 1);
  EXPECT_EQ(state.value("money", 0), 420);
}

}  // namespace
