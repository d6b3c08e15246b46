#include "replay/ReplayScene.h"

#include "core/Save.h"
#include "scene/MainScene.h"
#include "scene/art/Raster.h"

namespace replay {

namespace {
// The layout's own screen: play does not depend on the screen's size.
constexpr int kWidth = 540;
constexpr int kHeight = 1080;
}  // namespace

ReplayScene::ReplayScene(const Replay& replay) {
  WriteStartState(replay.start, prefs_);
  random_.play.SetNextRunSeed(replay.seed);
  eng::Platform platform;
  platform.prefs = &prefs_;
  platform.log = &log_;
  platform.random = &random_.play;
  platform.cosmetics = &random_.cosmetics;
  platform.collection = &random_.collection;
  scene_ = std::make_unique<eng::Scene>(platform, kWidth, kHeight);
  // Nobody sees this scene: what only shows is not stepped, and its pictures, drawn only when
  // their pixels are first wanted, never are.
  scene_->SkipLooks();
  sw::BuildMainScene(*scene_, sw::SceneOptions{});
  scene_->Begin();
}

// The scene's teardown clears the game's statics.
ReplayScene::~ReplayScene() { scene_.reset(); }

void ReplayScene::Step() {
  scene_->Tick(kStep);
  scene_->EndFrame();
}

void ReplayScene::WriteStartState(const StartState& start, eng::PrefsStore& prefs) {
  if (start.tutorialDone) prefs.SetString("Tutorial", "Success");
  sw::Save save = sw::Save::FirstLaunch();
  save.indexSprite = start.indexSprite;
  save.indexTail = start.indexTail;
  save.isActiveSprite[start.indexSprite] = true;
  save.isActiveTail[start.indexTail] = true;
  prefs.SetString("SV", save.ToJson());
}

}  // namespace replay
