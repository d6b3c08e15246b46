#pragma once
// Assembles the game's one scene: every object, template, sprite, sound and binding that a
// scene file would hold elsewhere.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/PlayListener.h"
#include "engine/Scene.h"

namespace sw {

// The game is laid out for a portrait screen of this width / height (540 x 1080); any other
// shape shows it letterboxed, centred, with bars of kLetterboxColor.
constexpr float kViewAspect = 0.5f;
// The menu's backdrop, which the sky's top also nearly is: bars read as more of the backdrop.
constexpr eng::Color kLetterboxColor = eng::Color::Rgba8(24, 22, 44);

struct SceneOptions {
  bool dev = false;  // development aids: the debug overlay and diagnostic drawings
  // The scene plays a recorded run back (a Watch, --replay): it is watched, not played, and
  // keys steer the playback, so nothing offers to pause the run itself.
  bool playback = false;
};

// Builds every object into an empty scene; the caller then runs scene.Begin(). The camera's
// screen is first narrowed to the portrait view that fits in it (see kViewAspect).
void BuildMainScene(eng::Scene& scene, const SceneOptions& options);
// The same in parts, 0 to kMainSceneParts - 1 in order, for a shell that builds a few at a time
// between its frames' worth of other work; nothing may run in the scene until the last.
inline constexpr int kMainSceneParts = 14;
void BuildMainScenePart(eng::Scene& scene, const SceneOptions& options, int part);

// Centre in pixels (top-left origin) of a tap target: a button's object name ("startButton",
// "leftB", ...) or "left" / "right" for the throw buttons. False when there is none.
bool FindTapTarget(eng::Scene& scene, std::string_view target, eng::Vec2* pixel);
// The target would take a press at its centre: nothing else (an overlay, a menu) covers it.
bool TapTargetOnTop(eng::Scene& scene, std::string_view target);

// Pause, as the shells' keys and pad buttons ask for it. TogglePause pauses a run or resumes
// a paused one and is false outside a run; PauseRun only pauses (the window losing focus).
bool TogglePause(eng::Scene& scene);
bool PauseRun(eng::Scene& scene);
bool ResumeRun(eng::Scene& scene);  // false when nothing was paused
// The start menu is shown and still: no transition under way, its buttons take touches. Esc
// quits only then, so a press during the opening or the closing is not taken for "leave".
bool MenuAtRest(eng::Scene& scene);
// The settings screen is shown; Esc and the back button close it before anything else.
bool SettingsOpen(eng::Scene& scene);
void CloseSettings(eng::Scene& scene);
// Stores the progress record, so quitting keeps the coins of a run cut short.
void StoreProgress(eng::Scene& scene);

// The services screen that is open ("video", "achievements", "leaderboard", "share"), or
// empty. Keys that mean "back" close it before anything else.
std::string OpenOverlay(eng::Scene& scene);
// The collection's page on screen, for keys that mean something else while it is shown.
enum class CollectionPage { Closed, Stars, Tails };
CollectionPage ShownCollectionPage();

// A replay's presses, applied as the player's buttons and keys apply them. PressStart clicks
// the start button; false when the menu would not take it now (a run is on, the menu is
// closing). Whether a run began, the game's PlayListener is told.
bool PressStart(eng::Scene& scene);
void ApplyPlayAction(eng::Scene& scene, PlayAction action);

// What the screen shows, as keys and pad buttons read it: the first of these that holds. A
// services screen covers everything; the settings and the collection cover the menu; a run is
// paused or not; else the start menu, at rest or moving (opening for a run, or closing after
// one).
enum class Screen { Overlay, StarsPage, TailsPage, Paused, Run, Menu, MenuMoving, Settings };
Screen ShownScreen(eng::Scene& scene);

// Snapshot of the game's state for --state-out.
nlohmann::json DescribeState(eng::Scene& scene);

}  // namespace sw
