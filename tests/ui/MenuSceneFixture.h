#pragma once
// The game's real scene, built headless at 540 x 1080 and stepped at a fixed 1/120 s, with
// in-memory prefs, a scripted random source, a recording audio device and service doubles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/headless/NullAudioDevice.h"
#include "backend/local/MemoryPrefsStore.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "scene/MainScene.h"
#include "support/MemoryLog.h"
#include "support/ScriptedRandom.h"

namespace test {

class RecordingGames : public eng::GamesService {
 public:
  std::vector<std::string> calls;
  void Activate() override {}
  void Authenticate(Done done) override { done(false); }
  void ReportProgress(const std::string& id, double, Done) override { calls.push_back("progress " + id); }
  void IncrementAchievement(const std::string& id, int32_t, Done) override { calls.push_back("increment " + id); }
  void ReportScore(int64_t, const std::string& id, Done) override { calls.push_back("score " + id); }
  void ShowAchievementsUI() override { calls.push_back("achievements UI"); }
  void ShowLeaderboardUI() override { calls.push_back("leaderboard UI"); }
};

class FixedSystem : public eng::SystemInfo {
 public:
  std::string language = "en";
  std::string Language() const override { return language; }
  void OpenURL(const std::string&) override {}
  std::string CacheFolder() const override { return "/tmp"; }
};

class MenuScene : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 120.0f;

  backend::MemoryPrefsStore prefs;
  MemoryLog log;
  ScriptedRandom random{7};
  backend::NullAudioDevice audio;
  RecordingGames games;
  FixedSystem system;
  std::unique_ptr<eng::Scene> scene;

  void Build(int width = 540, int height = 1080) {
    scene.reset();  // its teardown clears the statics, so it must go before the next is built
    eng::Platform p;
    p.prefs = &prefs;
    p.log = &log;
    p.random = &random;
    p.audio = &audio;
    p.games = &games;
    p.system = &system;
    scene = std::make_unique<eng::Scene>(p, width, height);
    sw::BuildMainScene(*scene, sw::SceneOptions{});
    scene->Begin();
  }
  void TearDown() override { scene.reset(); }

  void Frame() {
    scene->Tick(kStep);
    scene->EndFrame();
  }
  // Runs frames until the game clock has advanced by `seconds` (to within a step).
  void Run(double seconds) {
    const double until = scene->Time() + seconds - kStep * 0.5;
    while (scene->Time() < until) Frame();
  }
  void Tap(const std::string& target) {
    eng::Vec2 pixel;
    ASSERT_TRUE(sw::FindTapTarget(*scene, target, &pixel)) << target;
    scene->Tap(pixel);
  }
  eng::GameObject* Find(const std::string& name) const { return scene->Find(name); }
};

}  // namespace test
