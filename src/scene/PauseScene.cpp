#include <string>

#include "core/GameCore.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "fx/AudioController.h"
#include "platform/SystemInfo.h"
#include "scene/DrawLayers.h"
#include "scene/MainScene.h"
#include "scene/SceneBuilders.h"
#include "scene/TapTargets.h"
#include "scene/UiParts.h"
#include "scene/art/UiArt.h"
#include "ui/PauseController.h"
#include "ui/Strings.h"
#include "ui/UpDownSizeButton.h"

namespace sw {

namespace {

constexpr eng::Vec2 kButtonSize{2.8f, 0.85f};
constexpr eng::Vec2 kCardSize{4.0f, 3.9f};

eng::Button* OverlayButton(eng::Scene& scene, const char* name, eng::GameObject* parent, eng::Vec2 at,
                           std::string_view label, const eng::Sprite* sprite) {
  eng::GameObject* go = scene.CreateObject(name, parent);
  go->SetPosition({at.x, at.y, 0});
  auto* image = go->AddComponent<eng::Image>();
  image->sprite = sprite;
  image->size = kButtonSize;
  image->sortingOrder = layer::kPause + 5;
  auto* text = go->AddComponent<eng::Text>();
  text->SetText(label);
  text->fontSize = FontSize(scene, 0.05f);
  text->color = UiArt::kLabel;
  text->sortingOrder = layer::kPause + 10;
  go->AddComponent<UpDownSizeButton>();
  auto* button = go->AddComponent<eng::Button>();
  button->onClick.Subscribe([] {
    AudioController::instance->ButtonClickSound();
  });
  return button;
}

}  // namespace

void BuildPause(eng::Scene& scene, const SceneOptions& options) {
  (void)options;
  const eng::Camera& cam = scene.MainCamera();
  const Strings& text = SceneStrings(scene);
  eng::GameObject* root = scene.CreateObject("PauseController");
  auto* pause = root->AddComponent<PauseController>();
  // Built active so that every part wakes with the scene; the controller hides it at start.
  eng::GameObject* overlay = scene.CreateObject("pauseOverlay", root);
  overlay->SetPosition({cam.center.x, cam.center.y, 0});
  // The dim catches every touch, so nothing under the overlay (throws, menu) takes a press.
  auto* dim = overlay->AddComponent<eng::Image>();
  dim->size = {cam.HalfWidth() * 2 + 1, cam.halfHeight * 2 + 1};
  dim->color = eng::Color{0.03f, 0.03f, 0.08f, 0.8f};
  dim->sortingOrder = layer::kPause;
  // A card under the title and buttons, so no label of the run shows through behind them.
  eng::GameObject* card = scene.CreateObject("pauseCard", overlay);
  card->SetPosition({cam.center.x, cam.center.y + 0.35f, 0});
  auto* cardImage = card->AddComponent<eng::Image>();
  cardImage->sprite = UiArt::Panel(scene, kCardSize.x, kCardSize.y);
  cardImage->size = kCardSize;
  cardImage->raycastTarget = false;
  cardImage->sortingOrder = layer::kPause + 2;
  eng::GameObject* title = scene.CreateObject("pauseTitle", overlay);
  title->SetPosition({cam.center.x, cam.center.y + 1.6f, 0});
  auto* label = title->AddComponent<eng::Text>();
  label->SetText(text.Get("paused"));
  label->fontSize = FontSize(scene, 0.11f);
  label->color = UiArt::kTitle;
  label->sortingOrder = layer::kPause + 10;
  const eng::Sprite* panel = UiArt::Panel(scene, kButtonSize.x, kButtonSize.y);
  pause->overlay = overlay;
  pause->resumeButton =
      OverlayButton(scene, tap::kResumeButton, overlay, {cam.center.x, cam.center.y + 0.2f}, text.Get("resume"), panel);
  pause->menuButton =
      OverlayButton(scene, tap::kMenuButton, overlay, {cam.center.x, cam.center.y - 1.0f}, text.Get("menu"), panel);
}

bool TogglePause(eng::Scene& scene) {
  (void)scene;
  return PauseController::instance != nullptr && PauseController::instance->Toggle();
}

bool PauseRun(eng::Scene& scene) {
  (void)scene;
  return PauseController::instance != nullptr && PauseController::instance->Pause();
}

bool ResumeRun(eng::Scene& scene) {
  (void)scene;
  PauseController* pause = PauseController::instance;
  if (pause == nullptr || !pause->IsPaused()) return false;
  pause->Resume();
  return true;
}

void StoreProgress(eng::Scene& scene) {
  (void)scene;
  if (GameCore::instance != nullptr) GameCore::instance->SaveGameValue();
}

void DescribePause(eng::Scene& scene, nlohmann::json& out) {
  (void)scene;
  out["paused"] = PauseController::instance != nullptr && PauseController::instance->IsPaused();
}

}  // namespace sw
