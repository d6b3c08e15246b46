#pragma once
// The scene is assembled by one builder per subsystem, called by BuildMainScene in this
// order (creation order is the order of every Awake and Start):
//   services (ADS before GameCore loads the record), core, conveyor, field, ui, audio,
//   throwing (the launcher starts before the collection), collection, fx, backdrop, pause,
//   settings.
// Each builder sets the scene references of its own controllers; references to another
// subsystem's objects are looked up by object name or through that controller's instance.
// Each Describe* adds its subsystem's members to the --state-out snapshot.
#include <nlohmann/json.hpp>

#include "engine/Scene.h"
#include "scene/MainScene.h"

namespace eng {
class Button;
}

namespace sw {

void BuildServices(eng::Scene& scene, const SceneOptions& options);
void BuildCore(eng::Scene& scene, const SceneOptions& options);
void BuildConveyor(eng::Scene& scene, const SceneOptions& options);
void BuildField(eng::Scene& scene, const SceneOptions& options);
void BuildUi(eng::Scene& scene, const SceneOptions& options);
void BuildReplayUi(eng::Scene& scene, const SceneOptions& options);
void BuildAudio(eng::Scene& scene, const SceneOptions& options);
void BuildThrowing(eng::Scene& scene, const SceneOptions& options);
void BuildCollection(eng::Scene& scene, const SceneOptions& options);
// The collection screen, part of the collection builder (after the launcher's star sprites).
void BuildLootBoxMenu(eng::Scene& scene);
void BuildFx(eng::Scene& scene, const SceneOptions& options);
// After the in-run display: the heart flashes and the flying coins find the hearts and labels.
void BuildFeedback(eng::Scene& scene, const SceneOptions& options);
void BuildBackdrop(eng::Scene& scene, const SceneOptions& options);
void BuildPause(eng::Scene& scene, const SceneOptions& options);
// The settings screen, opened by the start menu's settings button.
void BuildSettings(eng::Scene& scene, const SceneOptions& options);
// The video button's caption, cooldown fill and locked look, wired to ADS.
void DressVideoButton(eng::Scene& scene, eng::Button* button);

void DescribeCore(eng::Scene& scene, nlohmann::json& out);
void DescribeField(eng::Scene& scene, nlohmann::json& out);
void DescribeUi(eng::Scene& scene, nlohmann::json& out);
void DescribeThrowing(eng::Scene& scene, nlohmann::json& out);
void DescribePause(eng::Scene& scene, nlohmann::json& out);
void DescribeServices(eng::Scene& scene, nlohmann::json& out);
void DescribeCollection(eng::Scene& scene, nlohmann::json& out);
void DescribeSettings(eng::Scene& scene, nlohmann::json& out);

}  // namespace sw
