/*
 * Creates the object that carries the game's core state, and writes that state, the conveyor's
 * speed and the stored preferences into a JSON snapshot.
 */
#include "core/GameCore.h"
#include "engine/GameObject.h"
#include "field/MoveLineController.h"
#include "scene/SceneBuilders.h"

namespace sw {

void BuildCore(eng::Scene& scene, const SceneOptions& options) {
  (void)options;
  scene.CreateObject("GameCore")->AddComponent<GameCore>();
}

void DescribeCore(eng::Scene& scene, nlohmann::json& out) {
  // With no live core these keys are absent from the snapshot, not zero, while "prefs" below is
  // written even without a store, as an empty object.
  if (const GameCore* core = GameCore::instance) {
    out["score"] = core->score;
    out["bestScore"] = core->bestScore;
    out["money"] = core->money;
    out["lives"] = core->lives;
    out["isStartGame"] = core->isStartGame;
    out["isImmun"] = core->isImmun;
    out["lastScore"] = core->lastScore ? nlohmann::json(*core->lastScore) : nlohmann::json(nullptr);
  }
  if (const MoveLineController* conveyor = MoveLineController::instance) out["moveSpeed"] = conveyor->moveSpeed;
  nlohmann::json prefs = nlohmann::json::object();
  if (const eng::PrefsStore* store = scene.platform().prefs)
    for (const std::string& key : store->Keys()) prefs[key] = store->GetString(key);
  out["prefs"] = prefs;
}

}  // namespace sw
