#pragma once
// The game's scene set up for one replay's run: in-memory progress holding its starting state
// (the tutorial seen or not, the skins worn), the play stream handed the run's seed, no canvas,
// no sound and no services, so a playback reaches nothing of the player's own.
#include <memory>

#include "backend/local/MemoryPrefsStore.h"
#include "backend/local/PortableRandom.h"
#include "engine/Scene.h"
#include "platform/Log.h"
#include "replay/Replay.h"

namespace replay {

class ReplayScene {
 public:
  static constexpr float kStep = 1.0f / static_cast<float>(kStepsPerSecond);

  // Builds the scene and begins it; the run starts at the first PressStart.
  explicit ReplayScene(const Replay& replay);
  ~ReplayScene();
  ReplayScene(const ReplayScene&) = delete;
  ReplayScene& operator=(const ReplayScene&) = delete;

  eng::Scene& scene() { return *scene_; }
  backend::RunRandom& play() { return random_.play; }
  // One simulation step.
  void Step();

  // Progress that puts a game in the replay's starting state.
  static void WriteStartState(const StartState& start, eng::PrefsStore& prefs);

 private:
  class QuietLog : public eng::Log {
   public:
    void Info(std::string_view) override {}
    void Error(std::string_view) override {}
  };
  backend::MemoryPrefsStore prefs_;
  QuietLog log_;
  backend::SessionRandom random_{0};
  std::unique_ptr<eng::Scene> scene_;
};

}  // namespace replay
