#pragma once
// Assembles the game's one scene: every object, template, sprite, sound and binding that a
// scene file would hold elsewhere.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Scene.h"

namespace sw {

struct SceneOptions {
  bool dev = false;  // development aids: the debug overlay and diagnostic drawings
};

// Builds every object into an empty scene; the caller then runs scene.Begin().
void BuildMainScene(eng::Scene& scene, const SceneOptions& options);

// Centre in pixels (top-left origin) of a tap target: a button's object name ("startButton",
// "leftB", ...) or "left" / "right" for the throw buttons. False when there is none.
bool FindTapTarget(eng::Scene& scene, std::string_view target, eng::Vec2* pixel);

// The services screen that is open ("video", "achievements", "leaderboard", "share"), or
// empty. Keys that mean "back" close it before anything else.
std::string OpenOverlay(eng::Scene& scene);
// The collection's page on screen, for keys that mean something else while it is shown.
enum class CollectionPage { Closed, Stars, Tails };
CollectionPage ShownCollectionPage();

// Snapshot of the game's state for --state-out.
nlohmann::json DescribeState(eng::Scene& scene);

}  // namespace sw
