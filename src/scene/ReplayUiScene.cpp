// What the menu and the run show of replays: Watch and Share on the result card once a run has
// ended, and the best run's ghost under the score during a run.
#include <cmath>
#include <string>

#include "core/GameCore.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "platform/SystemInfo.h"
#include "scene/DrawLayers.h"
#include "scene/FieldLayout.h"
#include "scene/SceneBuilders.h"
#include "scene/TapTargets.h"
#include "scene/UiParts.h"
#include "scene/art/UiArt.h"
#include "ui/RunGhost.h"
#include "ui/RunResultView.h"
#include "ui/Strings.h"
#include "ui/UIController.h"
#include "ui/UpDownSizeButton.h"

namespace sw {

namespace {

constexpr eng::Vec2 kRunButtonSize{1.35f, 0.55f};

eng::Button* RunButton(eng::Scene& scene, UIController* ui, const char* name, eng::GameObject* parent, eng::Vec2 at,
                       std::string_view label) {
  eng::GameObject* go = Place(scene, name, parent, at);
  eng::Image* image = AddImage(go, UiArt::Panel(scene, kRunButtonSize.x, kRunButtonSize.y), kRunButtonSize,
                               layer::kMenuButton, true);
  eng::Text* text = AddText(go, std::string(label), FontSize(scene, 0.034f), UiArt::kLabel, layer::kMenuText);
  text->maxWidth = kRunButtonSize.x - 0.2f;
  go->AddComponent<UpDownSizeButton>();
  auto* button = go->AddComponent<eng::Button>();
  button->onClick.Subscribe([] { ClickSound(); });
  // Among the menu buttons, so that they too take no press while the menu moves.
  ui->allButton.push_back(image);
  return button;
}

// Shown with the result of the run they replay.
void BuildRunButtons(eng::Scene& scene, const Strings& text) {
  // Controllers register when the scene begins; while it is built they are found by name.
  UIController* ui = scene.Find("UI")->GetComponent<UIController>();
  // In the row's care, so they come and go with the result; but placed in the menu's circle,
  // the one place wide enough for two labelled buttons between its own, and below its middle,
  // where the throw buttons' centres are: a press meant for a throw never lands on them.
  eng::GameObject* row = ui->runResult->buttonsRow;
  const eng::Vec2 at{0, scene.Find("circleMask")->Position().y - 0.65f};
  const eng::Vec2 apart{kRunButtonSize.x * 0.5f + 0.08f, 0};
  eng::Button* watch = RunButton(scene, ui, tap::kWatchButton, row, at - apart, text.Get("watchRun"));
  watch->onClick.Subscribe([&scene] {
    if (eng::Replays* replays = scene.platform().replays) replays->WatchLastRun();
  });
  eng::Button* share = RunButton(scene, ui, tap::kShareRunButton, row, at + apart, text.Get("shareRun"));
  const std::string caption(text.Get("shareRunText"));
  share->onClick.Subscribe([&scene, caption] {
    eng::Replays* replays = scene.platform().replays;
    const GameCore* core = GameCore::instance;
    if (replays == nullptr || core == nullptr || !core->lastScore) return;
    replays->ShareLastRun(Strings::Fill(caption, std::to_string(static_cast<int64_t>(std::ceil(*core->lastScore)))));
  });
}

void BuildGhost(eng::Scene& scene, const Strings& text) {
  eng::GameObject* hud = scene.Find("hud");
  const float top = scene.MainCamera().center.y + scene.MainCamera().halfHeight;
  // The keeper stays active while its label comes and goes.
  auto* ghost = Place(scene, "RunGhost", hud, {0, 0})->AddComponent<RunGhost>();
  eng::Text* label = AddText(Place(scene, "ghost", hud, {0, top - 2.05f}), "", FontSize(scene, 0.04f), UiArt::kCaption,
                             layer::kHud + 10);
  label->outlinePixels = 1.5f;
  label->gameObject()->SetActive(false);
  ghost->label = label;
  ghost->aheadFormat = std::string(text.Get("ghostAhead"));
  ghost->behindFormat = std::string(text.Get("ghostBehind"));
}

// Where the ghost would race, a watched run says it is one; at the foot of the screen, how to
// leave it (any tap does, and Esc where there are keys), since nothing on screen answers a press.
void BuildReplayBadge(eng::Scene& scene, const Strings& text) {
  const float top = scene.MainCamera().center.y + scene.MainCamera().halfHeight;
  eng::GameObject* hud = scene.Find("hud");
  eng::Text* label = AddText(Place(scene, "replayBadge", hud, {0, top - 2.05f}), std::string(text.Get("replayBadge")),
                             FontSize(scene, 0.04f), UiArt::kCaption, layer::kHud + 10);
  label->outlinePixels = 1.5f;
  const eng::SystemInfo* system = scene.platform().system;
  const bool touch = system != nullptr && system->TouchInput();
  const float bottom = scene.MainCamera().center.y - scene.MainCamera().halfHeight;
  eng::Text* leave = AddText(Place(scene, "replayLeave", hud, {0, bottom + 0.45f}),
                             std::string(text.Get(touch ? "replayLeaveTouch" : "replayLeave")), FontSize(scene, 0.036f),
                             UiArt::kCaption, layer::kHud + 10);
  leave->outlinePixels = 1.5f;
  leave->maxWidth = 2 * (FieldLayout::kInnerEdge - 0.12f);  // between the columns
}

}  // namespace

void BuildReplayUi(eng::Scene& scene, const SceneOptions& options) {
  const Strings& text = SceneStrings(scene);
  if (options.playback) BuildReplayBadge(scene, text);
  // A replay's own playback keeps no runs: it has neither buttons nor a ghost.
  if (scene.platform().replays == nullptr) return;
  BuildRunButtons(scene, text);
  BuildGhost(scene, text);
}

}  // namespace sw
