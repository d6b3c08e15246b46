// The headless shell end to end, through the real scene: scripted taps, a screenshot and the
// state file, and the same seed giving the same run.
#include "app/HeadlessShell.h"

#include "app/App.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "backend/headless/NullAudioDevice.h"
#include "core/GameCore.h"
#include "scene/MainScene.h"
#include "platform/TempFolder.h"

namespace {

using test::TempFolder;

int RunHeadless(const TempFolder& dir, const std::string& tag, std::vector<std::string> extra) {
  std::vector<std::string> args = {"--headless", "--seed", "5", "--seconds", "1.5", "--data-dir", (dir / (tag + "-data")).string(),
                                   "--state-out", (dir / (tag + ".json")).string()};
  args.insert(args.end(), extra.begin(), extra.end());
  const auto parsed = app::CommandLine::Parse(args);
  EXPECT_EQ(parsed.error, "");
  return app::HeadlessShell(parsed.options).Run();
}

TEST(HeadlessShell, LeavesAScreenshotAndTheStateBehind) {
  TempFolder dir;
  const std::string shot = (dir / "shots" / "menu.png").string();
  ASSERT_EQ(RunHeadless(dir, "a", {"--tap", "0.5:startButton", "--screenshot", "1:" + shot}), 0);
  EXPECT_EQ(TempFolder::Read(shot).substr(0, 4), "\x89PNG");
  const auto state = nlohmann::json::parse(TempFolder::Read(dir / "a.json"), nullptr, false);
  ASSERT_TRUE(state.is_object());
  EXPECT_NEAR(state.value("time", 0.0), 1.5, 0.01);
  EXPECT_TRUE(state.contains("reports"));
  EXPECT_TRUE(state.at("lastScore").is_null()) << "no run has ended yet";
  // The first run's hint is on screen, with its name and the text it draws.
  const nlohmann::json hint = {{"name", "tutorial"}, {"text", "Tap LEFT or RIGHT"}};
  const nlohmann::json& labels = state.at("labels");
  EXPECT_NE(std::find(labels.begin(), labels.end(), hint), labels.end()) << labels.dump();
}

TEST(HeadlessShell, SameSeedSameRun) {
  TempFolder dir;
  ASSERT_EQ(RunHeadless(dir, "a", {"--tap", "0.2:startButton", "--tap", "1:left", "--tap", "1.2:right"}), 0);
  ASSERT_EQ(RunHeadless(dir, "b", {"--tap", "0.2:startButton", "--tap", "1:left", "--tap", "1.2:right"}), 0);
  EXPECT_EQ(TempFolder::Read(dir / "a.json"), TempFolder::Read(dir / "b.json"));
}

// --realtime changes the pace, never the run: a scripted run takes as long as a played one.
TEST(HeadlessShell, RealtimeKeepsToTheWallClockAndPlaysTheSameRun) {
  TempFolder dir;
  const std::vector<std::string> taps = {"--tap", "0.2:startButton", "--tap", "1:left"};
  ASSERT_EQ(RunHeadless(dir, "fast", taps), 0);
  std::vector<std::string> realtime = taps;
  realtime.push_back("--realtime");
  const auto begun = std::chrono::steady_clock::now();
  ASSERT_EQ(RunHeadless(dir, "paced", realtime), 0);
  EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count(), 1.5);
  EXPECT_EQ(TempFolder::Read(dir / "fast.json"), TempFolder::Read(dir / "paced.json"));
}

TEST(HeadlessShell, APressAtTheStartButtonsPixelStartsARunAndEscapeInTheMenuQuits) {
  TempFolder dir;
  // The start button's centre at 540 x 1080, found through the scene the shell builds.
  std::string pixel;
  {
    const auto parsed = app::CommandLine::Parse(std::vector<std::string>{
        "--headless", "--seconds", "0.1", "--data-dir", (dir / "probe").string()});
    app::HeadlessShell(parsed.options, [&](app::App& a) {
      eng::Vec2 at;
      if (sw::FindTapTarget(a.scene(), "startButton", &at)) pixel = std::to_string(at.x) + "," + std::to_string(at.y);
    }).Run();
  }
  ASSERT_FALSE(pixel.empty());
  ASSERT_EQ(RunHeadless(dir, "a", {"--tap", "0.2:" + pixel}), 0);
  EXPECT_TRUE(nlohmann::json::parse(TempFolder::Read(dir / "a.json")).value("isStartGame", false));
  ASSERT_EQ(RunHeadless(dir, "b", {"--key", "0.5:Escape"}), 0);
  EXPECT_NEAR(nlohmann::json::parse(TempFolder::Read(dir / "b.json")).value("time", 0.0), 0.5, 0.02);
}

TEST(HeadlessShell, EscapeDuringTheOpeningOrTheClosingDoesNotQuit) {
  TempFolder dir;
  // 0.8 s: the menu is sliding away, the run starts at 1.2 s.
  ASSERT_EQ(RunHeadless(dir, "a", {"--tap", "0.5:startButton", "--key", "0.8:Escape"}), 0);
  const auto state = nlohmann::json::parse(TempFolder::Read(dir / "a.json"));
  EXPECT_NEAR(state.value("time", 0.0), 1.5, 0.02);
  EXPECT_TRUE(state.value("isStartGame", false));
}

TEST(HeadlessShell, AScreenshotPastTheEndIsAnError) {
  TempFolder dir;
  EXPECT_EQ(RunHeadless(dir, "a", {"--screenshot", "5:" + (dir / "late.png").string()}), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "late.png"));
}

// An output that cannot be written counts as a failure: here a device stands where the file
// should go, and it is neither written into nor replaced.
TEST(HeadlessShell, AnOutputOnAFullDiskIsAnError) {
  TempFolder dir;
  EXPECT_EQ(RunHeadless(dir, "a", {"--screenshot", "0.1:/dev/full"}), 1);
  const auto parsed = app::CommandLine::Parse(std::vector<std::string>{
      "--headless", "--seconds", "0.2", "--data-dir", (dir / "data").string(), "--state-out", "/dev/full"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(app::HeadlessShell(parsed.options).Run(), 1);
  EXPECT_EQ(std::filesystem::status("/dev/full").type(), std::filesystem::file_type::character);
}

// A start stores what it loaded: with nothing changed since the last game, no file of the data
// folder is written again (each store would be a new file renamed into place).
TEST(HeadlessShell, AStartWithNothingNewWritesNothing) {
  TempFolder dir;
  const auto files = [&dir] {
    std::map<std::string, std::pair<ino_t, int64_t>> seen;
    for (const auto& e : std::filesystem::directory_iterator(dir / "a-data")) {
      struct stat st {};
      if (e.is_regular_file() && ::stat(e.path().c_str(), &st) == 0) {
        seen[e.path().filename().string()] = {st.st_ino, static_cast<int64_t>(st.st_mtim.tv_nsec) + st.st_mtim.tv_sec * 1000000000LL};
      }
    }
    return seen;
  };
  ASSERT_EQ(RunHeadless(dir, "a", {"--seconds", "0.5"}), 0);
  const auto before = files();
  EXPECT_EQ(before.count("prefs.json"), 1u);
  ASSERT_EQ(RunHeadless(dir, "a", {"--seconds", "0.5"}), 0);
  EXPECT_EQ(files(), before);
}

// Play goes on when nothing can be stored, but the game does not end as if all were well.
TEST(HeadlessShell, StoresThatFailMakeTheExitStatusOne) {
  TempFolder dir;
  TempFolder::Write(dir / "a-file", "");
  const auto parsed = app::CommandLine::Parse(std::vector<std::string>{
      "--headless", "--seconds", "0.5", "--data-dir", (dir / "a-file" / "data").string()});
  ASSERT_EQ(parsed.error, "");
  testing::internal::CaptureStderr();
  const int code = app::HeadlessShell(parsed.options).Run();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("stores to " + (dir / "a-file" / "data" / "prefs.json").string() + " failed; the progress of this play is lost"),
            std::string::npos)
      << err;
}

// --fps is displayed frames per game second; the game steps at 1/120 s inside them.
TEST(HeadlessShell, SetupHooksRunEverySimulationStepWhateverTheFps) {
  TempFolder dir;
  const auto parsed = app::CommandLine::Parse(std::vector<std::string>{
      "--headless", "--seconds", "0.5", "--fps", "60", "--data-dir", (dir / "data").string()});
  ASSERT_EQ(parsed.error, "");
  int frames = 0;
  double lastDt = 0;
  const int code = app::HeadlessShell(parsed.options, [&](app::App& a) {
                     a.perFrameHook = [&](eng::Scene& scene) {
                       ++frames;
                       lastDt = scene.DeltaTime();
                     };
                   }).Run();
  EXPECT_EQ(code, 0);
  EXPECT_EQ(frames, 60);
  EXPECT_NEAR(lastDt, 1.0 / 120, 1e-6);
}

TEST(HeadlessShell, EscapeDuringARunPausesIt) {
  TempFolder dir;
  ASSERT_EQ(RunHeadless(dir, "a", {"--seconds", "4", "--tap", "0.5:startButton", "--key", "3:Escape"}), 0);
  const auto paused = nlohmann::json::parse(TempFolder::Read(dir / "a.json"));
  EXPECT_TRUE(paused.value("paused", false));
  EXPECT_TRUE(paused.value("isStartGame", false));
  EXPECT_NEAR(paused.value("time", 0.0), 4, 0.02) << "a pause is not a quit";
  // Escape resumes after a 3-2-1 of 1.5 s, with the clock still stopped.
  ASSERT_EQ(RunHeadless(dir, "b", {"--seconds", "4.5", "--tap", "0.5:startButton", "--key", "3:P", "--key", "3.5:Escape"}), 0);
  const auto counting = nlohmann::json::parse(TempFolder::Read(dir / "b.json"));
  EXPECT_TRUE(counting.value("paused", false));
  EXPECT_NEAR(counting.value("resumeCountdown", 0.0), 0.5, 0.02);
  ASSERT_EQ(RunHeadless(dir, "c", {"--seconds", "5.2", "--tap", "0.5:startButton", "--key", "3:P", "--key", "3.5:Escape"}), 0);
  EXPECT_FALSE(nlohmann::json::parse(TempFolder::Read(dir / "c.json")).value("paused", true));
}

// Quitting stores the record, so coins picked up in a run cut short are kept.
TEST(HeadlessShell, QuittingKeepsTheCoinsOfTheRun) {
  TempFolder dir;
  app::AppOptions options;
  options.seed = 1;
  options.dataDir = (dir / "data").string();
  auto moneyAfter = [&](bool quit) {
    int money = 0;
    {
      app::App a(options, std::make_unique<backend::NullAudioDevice>());
      a.Start();
      money = sw::GameCore::instance->money;
      sw::GameCore::instance->IncreaseMoney(5);
      if (quit) a.Quit();
    }
    app::App again(options, std::make_unique<backend::NullAudioDevice>());
    again.Start();
    return sw::GameCore::instance->money - money;
  };
  EXPECT_EQ(moneyAfter(false), 0) << "without a quit, nothing is stored since the last save";
  EXPECT_EQ(moneyAfter(true), 5);
}

}  // namespace

namespace {

// By keys alone: S opens the settings, 1 to 3 flip its rows, Esc closes it (and does not
// quit); the choice is in settings.json beside the save, not in the record, and the next start
// reads it back.
TEST(HeadlessShell, SettingsByKeysAreKeptBesideTheSave) {
  TempFolder dir;
  ASSERT_EQ(RunHeadless(dir, "a", {"--key", "0.3:S", "--key", "0.5:1", "--key", "0.6:3", "--key", "0.8:Escape"}), 0);
  const auto state = nlohmann::json::parse(TempFolder::Read(dir / "a.json"));
  EXPECT_NEAR(state.value("time", 0.0), 1.5, 0.02) << "Esc closed the settings, it did not quit";
  EXPECT_FALSE(state["settings"]["open"].get<bool>());
  const auto stored = nlohmann::json::parse(TempFolder::Read(dir / "a-data" / "settings.json"));
  EXPECT_EQ(stored.value("reducedMotion", ""), "1");
  EXPECT_EQ(stored.value("vibration", ""), "0");
  EXPECT_EQ(TempFolder::Read(dir / "a-data" / "prefs.json").find("reducedMotion"), std::string::npos);
  const auto parsed = app::CommandLine::Parse(std::vector<std::string>{
      "--headless", "--seconds", "0.1", "--data-dir", (dir / "a-data").string(), "--state-out", (dir / "b.json").string()});
  ASSERT_EQ(app::HeadlessShell(parsed.options).Run(), 0);
  const auto again = nlohmann::json::parse(TempFolder::Read(dir / "b.json"));
  EXPECT_TRUE(again["settings"]["reducedMotion"].get<bool>());
  EXPECT_FALSE(again["settings"]["vibration"].get<bool>());
}

}  // namespace
