// Runs recorded by the headless game are played again by the verifier, on a fresh scene, and
// must agree with the recording at every second: autoplay, a random tapper that loses its
// lives, a second run after a run left from the pause card and a chest opened, and a run with
// less motion asked for.
#include "replay/Verifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/HeadlessShell.h"
#include "backend/local/PortableRandom.h"
#include "platform/TempFolder.h"
#include "replay/ReplayCodec.h"
#include "scene/AutoPlayer.h"

namespace {

using test::TempFolder;

struct Recorded {
  int code = -1;
  std::vector<uint8_t> bytes;
  nlohmann::json state;
};

Recorded Record(const TempFolder& dir, const std::string& tag, std::vector<std::string> script) {
  std::vector<std::string> args = {"--headless", "--data-dir", (dir / (tag + "-data")).string(), "--record",
                                   (dir / (tag + ".swr")).string(), "--state-out", (dir / (tag + ".json")).string()};
  args.insert(args.end(), script.begin(), script.end());
  const auto parsed = app::CommandLine::Parse(args);
  EXPECT_EQ(parsed.error, "");
  Recorded r;
  // The bot as main() sets it up.
  app::HeadlessShell::Setup setup;
  if (parsed.options.autoplay) {
    setup = [](app::App& a) {
      auto bot = std::make_shared<sw::AutoPlayer>();
      a.perFrameHook = [bot](eng::Scene& scene) { bot->Step(scene); };
    };
  }
  r.code = app::HeadlessShell(parsed.options, setup).Run();
  const std::string bytes = TempFolder::Read(dir / (tag + ".swr"));
  r.bytes.assign(bytes.begin(), bytes.end());
  r.state = nlohmann::json::parse(TempFolder::Read(dir / (tag + ".json")), nullptr, false);
  return r;
}

// Presses at uneven times, to both sides, until `until`: enough black blocks to lose a run.
std::vector<std::string> Tapper(uint64_t seed, double from, double until) {
  backend::PortableRandom random(seed);
  std::vector<std::string> taps;
  for (double t = from; t < until; t += 0.12 + random.Range(0, 40) / 100.0) {
    taps.push_back("--tap");
    taps.push_back(std::to_string(t) + (random.Range(0, 2) == 0 ? ":left" : ":right"));
  }
  return taps;
}

// `count` throws, left and right in turn, `gap` seconds apart from `from`.
std::vector<std::string> Alternating(double from, int count, double gap) {
  std::vector<std::string> taps;
  for (int i = 0; i < count; ++i) {
    taps.push_back("--tap");
    taps.push_back(std::to_string(from + gap * i) + (i % 2 == 0 ? ":left" : ":right"));
  }
  return taps;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Case {
  const char* name;
  std::vector<std::string> script;
  bool lost;  // the recorded run ends in a loss rather than at the last second
};

std::vector<Case> Cases() {
  return {
      {"autoplay", {"--seed", "5", "--seconds", "40", "--autoplay"}, false},
      {"tapper", Join({"--seed", "8", "--seconds", "90", "--tap", "0.5:startButton"}, Tapper(8, 1.0, 90)), true},
      {"pauseAndChestBetweenRuns",
       {"--seed", "3", "--seconds", "26", "--tap", "0.5:startButton", "--tap", "1:left", "--tap", "1.4:left",
        "--tap", "1.9:left", "--tap", "2.3:left", "--tap", "2.6:left", "--tap", "3.1:left", "--tap", "3.5:left",
        "--key", "4:P", "--tap", "5:menuButton", "--tap", "7.5:chestButton", "--tap", "9:openSpriteCase",
        "--tap", "11:closeLootBoxMenu", "--tap", "13.5:startButton", "--tap", "15:right", "--tap", "16:left",
        "--key", "17:P", "--key", "18:P", "--tap", "19:right", "--tap", "20:left"},
       false},
      // Less motion shortens the menu's movements, never the moments of play.
      {"reducedMotion",
       Join({"--seed", "8", "--seconds", "90", "--tap", "0.5:settingsButton", "--tap", "1:reducedMotionButton",
             "--tap", "1.5:closeSettings", "--tap", "2:startButton"},
            Tapper(8, 2.5, 90)),
       true},
      // The last life goes in a step in which two blocks sink past the spikes together: which
      // of them takes it must not depend on what else the game's scene ran before the run.
      {"twoBlocksSinkAtTheLastLife",
       Join({"--seed", "42", "--seconds", "30", "--tap", "0.5:startButton"}, Alternating(2.0, 24, 0.4)), true},
  };
}

TEST(Verifier, RecordedRunsPlayBackTheSame) {
  TempFolder dir;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Recorded rec = Record(dir, c.name, c.script);
    ASSERT_EQ(rec.code, 0);
    ASSERT_FALSE(rec.bytes.empty());
    const replay::VerifyResult result = replay::Verify(rec.bytes);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.firstMismatchStep, -1);
    EXPECT_EQ(result.lost, c.lost);
    if (c.lost) {
      // What the game showed as the run's score.
      ASSERT_TRUE(rec.state["lastScore"].is_number());
      EXPECT_EQ(result.scoreExact, rec.state["lastScore"].get<double>());
      EXPECT_EQ(result.lives, 0);
    } else {
      EXPECT_EQ(result.scoreExact, rec.state["score"].get<double>());
      EXPECT_EQ(result.lives, rec.state["lives"].get<int>());
    }
  }
  // The chest was opened between the runs, or the case tests nothing.
  const auto chest = nlohmann::json::parse(TempFolder::Read(dir / "pauseAndChestBetweenRuns.json"));
  EXPECT_EQ(std::count(chest["isActiveSprite"].begin(), chest["isActiveSprite"].end(), true), 2);
  const auto calm = nlohmann::json::parse(TempFolder::Read(dir / "reducedMotion.json"));
  EXPECT_EQ(calm["settings"]["reducedMotion"], true);
}

// --fps is frames shown per game second: the same presses play the same run at any of them.
TEST(Verifier, TheFrameRateShownDoesNotChangeTheRun) {
  TempFolder dir;
  const std::vector<std::string> script = Join({"--seed", "8", "--seconds", "20", "--tap", "0.5:startButton"}, Tapper(8, 1.0, 20));
  const Recorded at120 = Record(dir, "fps120", Join(script, {"--fps", "120"}));
  for (const char* fps : {"60", "144", "37"}) {
    const Recorded other = Record(dir, std::string("fps") + fps, Join(script, {"--fps", fps}));
    EXPECT_EQ(other.bytes, at120.bytes) << fps;
    EXPECT_EQ(other.state["score"], at120.state["score"]) << fps;
  }
}

nlohmann::json PlayBack(const TempFolder& dir, const std::string& tag, const std::string& file,
                        std::vector<std::string> extra) {
  std::vector<std::string> args = {"--headless", "--data-dir", (dir / (tag + "-data")).string(), "--replay", file,
                                   "--state-out", (dir / (tag + ".json")).string()};
  args.insert(args.end(), extra.begin(), extra.end());
  const auto parsed = app::CommandLine::Parse(args);
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(app::HeadlessShell(parsed.options).Run(), 0) << tag;
  return nlohmann::json::parse(TempFolder::Read(dir / (tag + ".json")), nullptr, false);
}

// --replay plays to the end of its run, however long, at any frame rate shown; --seconds,
// given, only cuts it short.
TEST(Verifier, AHeadlessReplayEndsWithItsRun) {
  TempFolder dir;
  const Recorded rec = Record(dir, "lost", Join({"--seed", "8", "--seconds", "90", "--tap", "0.5:startButton"}, Tapper(8, 1.0, 90)));
  ASSERT_EQ(rec.code, 0);
  ASSERT_TRUE(rec.state["lastScore"].is_number()) << "the recorded run must end";
  const std::string file = (dir / "lost.swr").string();
  const double runEnd = rec.state["time"].get<double>();
  for (const char* fps : {"120", "60", "144"}) {
    SCOPED_TRACE(fps);
    const nlohmann::json state = PlayBack(dir, std::string("fps") + fps, file, {"--fps", fps});
    EXPECT_EQ(state["lastScore"], rec.state["lastScore"]);
    EXPECT_FALSE(state["isStartGame"].get<bool>());
    EXPECT_GT(state["time"].get<double>(), 10.0) << "past the headless default";
    EXPECT_LT(state["time"].get<double>(), runEnd) << "no later than the run's end";
  }
  const nlohmann::json cut = PlayBack(dir, "cut", file, {"--seconds", "5"});
  EXPECT_NEAR(cut["time"].get<double>(), 5.0, 0.01);
  EXPECT_TRUE(cut["lastScore"].is_null());
}

// A changed press is played as written and found out at the first second that differs.
TEST(Verifier, AChangedPressIsFoundAtItsSecond) {
  TempFolder dir;
  const Recorded rec = Record(dir, "t", Join({"--seed", "8", "--seconds", "12", "--tap", "0.5:startButton"}, Tapper(8, 1.0, 12)));
  std::string error;
  std::optional<replay::Replay> r = replay::ReplayCodec::Decode(rec.bytes, &error);
  ASSERT_TRUE(r) << error;
  ASSERT_GT(r->presses.size(), 10u);
  replay::Press& p = r->presses[8];
  p.action = p.action == sw::PlayAction::Left ? sw::PlayAction::Right : sw::PlayAction::Left;
  const replay::VerifyResult result = replay::Verify(replay::ReplayCodec::Encode(*r));
  EXPECT_FALSE(result.ok);
  EXPECT_GT(result.firstMismatchStep, static_cast<int64_t>(p.step));
  EXPECT_LE(result.firstMismatchStep, static_cast<int64_t>(r->steps));
  EXPECT_NE(result.error.find("parts from the recording"), std::string::npos);
}

}  // namespace
