#pragma once
// The game's real scene, built headless with in-memory prefs, a memory log, a scripted random
// source (seeded once its queue is empty) and service doubles, stepped at a fixed rate.
// Shared by the scene tests and the benchmarks, so it needs no test framework. Fixtures that
// put together a partial scene call Create and add the parts themselves.
#include <cmath>
#include <memory>
#include <string_view>

#include "FakeAdNetwork.h"
#include "FakeScreenCapture.h"
#include "FixedSystemInfo.h"
#include "MemoryLog.h"
#include "NullShareSheet.h"
#include "RecordingGamesService.h"
#include "ScriptedRandom.h"
#include "backend/headless/NullAudioDevice.h"
#include "backend/local/HapticsLog.h"
#include "backend/local/LocalFileWriter.h"
#include "backend/local/MemoryPrefsStore.h"
#include "engine/Scene.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "scene/MainScene.h"
#include "ui/UIController.h"

namespace test {

class GameScene {
 public:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 1080;

  // Prefs, log and doubles outlive the scene, so Build again is a restart of the app.
  backend::MemoryPrefsStore prefs;
  backend::MemoryPrefsStore settings;
  MemoryLog log;
  ScriptedRandom random{7};
  backend::NullAudioDevice audio;
  RecordingGamesService games;
  FakeAdNetwork ads;
  NullShareSheet share;
  FixedSystemInfo system;
  FakeScreenCapture screen;
  backend::LocalFileWriter files;
  backend::HapticsLog haptics;  // no device behind it: the pulses are only logged
  std::unique_ptr<eng::Scene> scene;

  // Which doubles the scene's platform hands out: all of them, as the shells do, or only the
  // prefs, the log, the random source and the haptics log (audio, games, ads, share, system
  // and screen left null).
  enum class Services { kAll, kCore };

  explicit GameScene(unsigned seed = 7) : random(seed) {}
  GameScene(const GameScene&) = delete;
  GameScene& operator=(const GameScene&) = delete;
  ~GameScene() { scene.reset(); }

  eng::Platform Platform(Services services = Services::kAll) {
    eng::Platform p;
    p.prefs = &prefs;
    p.settings = &settings;
    p.log = &log;
    p.random = &random;
    p.haptics = &haptics;
    if (services == Services::kCore) return p;
    p.audio = &audio;
    p.games = &games;
    p.ads = &ads;
    p.share = &share;
    p.system = &system;
    p.screen = &screen;
    p.files = &files;
    return p;
  }

  // An empty scene over the doubles, replacing any earlier one.
  void Create(int width = kWidth, int height = kHeight, Services services = Services::kAll) {
    scene.reset();  // its teardown clears the statics, so it goes before the next is built
    scene = std::make_unique<eng::Scene>(Platform(services), width, height);
  }

  void Build(int width = kWidth, int height = kHeight, const sw::SceneOptions& options = {}) {
    Create(width, height);
    sw::BuildMainScene(*scene, options);
    scene->Begin();
  }

  // One frame as the shells run it: service callbacks, the frame step, the end of the frame.
  void Frame(float dt) {
    games.Poll(scene->Time());
    ads.Poll(scene->Time());
    scene->Tick(dt);
    scene->EndFrame();
  }

  // round(seconds * fps) frames of 1 / fps each.
  void Step(double seconds, int fps = 120) {
    const float dt = 1.0f / static_cast<float>(fps);
    const long frames = std::lround(seconds * fps);
    for (long i = 0; i < frames; ++i) Frame(dt);
  }

  // Steps frames of 1 / fps until done() holds, for at most limitSeconds; false when it never
  // did. A test waits for the state it needs rather than for a time that happens to reach it.
  template <typename Done>
  bool StepUntil(Done done, double limitSeconds = 5.0, int fps = 120) {
    const float dt = 1.0f / static_cast<float>(fps);
    const long most = std::lround(limitSeconds * fps);
    for (long i = 0; !done(); ++i) {
      if (i >= most) return false;
      Frame(dt);
    }
    return true;
  }

  // The states most tests wait for, as the keys read them.
  bool InRun() const { return sw::ShownScreen(*scene) == sw::Screen::Run; }
  bool MenuAtRest() const { return sw::ShownScreen(*scene) == sw::Screen::Menu; }
  // Shown, and its close button takes presses: the slide-in is over.
  bool CollectionAtRest() const {
    const sw::UIController* ui = sw::UIController::instance;
    return ui != nullptr && ui->LootBoxesMenuShown() && ui->closeLootBoxMenu != nullptr && ui->closeLootBoxMenu->interactable;
  }
  // At rest with no page change under way: the fading overlay is gone with the change's end.
  bool PageAtRest() const {
    return CollectionAtRest() && sw::UIController::instance->alphaGO != nullptr && !sw::UIController::instance->alphaGO->ActiveSelf();
  }

  bool Tap(std::string_view target) {
    eng::Vec2 pixel;
    if (!sw::FindTapTarget(*scene, target, &pixel)) return false;
    scene->Tap(pixel);
    return true;
  }

  eng::GameObject* Find(std::string_view name) const { return scene->Find(name); }
};

}  // namespace test
