/*
 * Builds the pause button, the overlay with its card and two buttons, and the resume countdown,
 * and hands them to one PauseController that runs them. The free functions below are the way in
 * for keys and shells: they forward to the controller's instance and report failure when there is
 * none. The build needs the run's display to exist already, since the pause button is parented to
 * "hud".
 */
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

// In the run's top strip, right of the coins: above the throw halves, so a finger on it pauses
// and throws nothing. Under the mask, which hides it on the menu.
eng::Button* PauseButton(eng::Scene& scene) {
  // Placed from the camera's edges, half a unit in from the top right corner, so it follows the
  // view's size.
  const eng::Camera& cam = scene.MainCamera();
  constexpr float kSize = UiArt::kSideButtonSize;
  eng::GameObject* go = scene.CreateObject(tap::kPauseButton, scene.Find("hud"));
  go->SetPosition({cam.center.x + cam.HalfWidth() - 0.5f, cam.center.y + cam.halfHeight - 0.5f, 0});
  auto* image = go->AddComponent<eng::Image>();
  image->sprite = UiArt::PauseIcon(scene, kSize);
  image->size = {kSize, kSize};
  image->sortingOrder = layer::kPauseButton;
  go->AddComponent<UpDownSizeButton>();
  auto* button = go->AddComponent<eng::Button>();
  // Only the click sound is attached here; the button itself goes to the controller through
  // pauseButton. AudioController::instance is read at the click, not while the scene is being
  // built.
  button->onClick.Subscribe([] {
    AudioController::instance->ButtonClickSound();
  });
  return button;
}

// The 3-2-1 of a resume, big in the middle of the field.
eng::Text* Countdown(eng::Scene& scene, eng::GameObject* root) {
  const eng::Camera& cam = scene.MainCamera();
  // Parented to the controller's object rather than the overlay, so hiding the overlay does not
  // hide the countdown.
  eng::GameObject* go = scene.CreateObject("resumeCountdown", root);
  go->SetPosition({cam.center.x, cam.center.y + 1.0f, 0});
  auto* text = go->AddComponent<eng::Text>();
  text->fontSize = FontSize(scene, 0.3f);
  text->color = UiArt::kTitle;
  // The outline scales with the screen: 540 pixels wide gives 3 pixels, 1080 gives 6.
  text->outlinePixels = static_cast<float>(cam.screenWidth) / 180.0f;
  text->sortingOrder = layer::kPause + 10;
  return text;
}

}  // namespace

void BuildPause(eng::Scene& scene, const SceneOptions& options) {
  const eng::Camera& cam = scene.MainCamera();
  const Strings& text = SceneStrings(scene);
  eng::GameObject* root = scene.CreateObject("PauseController");
  auto* pause = root->AddComponent<PauseController>();
  // A played-back run is watched, not played, so the controller is told to offer no pause.
  pause->offersPause = !options.playback;
  // Built active so that every part wakes with the scene; the controller hides it at start.
  eng::GameObject* overlay = scene.CreateObject("pauseOverlay", root);
  overlay->SetPosition({cam.center.x, cam.center.y, 0});
  // The dim catches every touch, so nothing under the overlay (throws, menu) takes a press.
  auto* dim = overlay->AddComponent<eng::Image>();
  // One unit larger than the view each way, leaving half a unit beyond every edge so no strip
  // stays undimmed or open to touches.
  dim->size = {cam.HalfWidth() * 2 + 1, cam.halfHeight * 2 + 1};
  dim->color = eng::Color{0.03f, 0.03f, 0.08f, 0.8f};
  dim->sortingOrder = layer::kPause;
  // A card under the title and buttons, so no label of the run shows through behind them.
  eng::GameObject* card = scene.CreateObject("pauseCard", overlay);
  // With a height of 3.9 the card reaches from 1.6 below the view's centre to 2.3 above it. The
  // menu button, centred 1.0 below and 0.85 high, ends at 1.425 below and so stays inside; check
  // this when moving either.
  card->SetPosition({cam.center.x, cam.center.y + 0.35f, 0});
  auto* cardImage = card->AddComponent<eng::Image>();
  cardImage->sprite = UiArt::Panel(scene, kCardSize.x, kCardSize.y);
  cardImage->size = kCardSize;
  // The dim beneath already catches touches, so the card need not.
  cardImage->raycastTarget = false;
  cardImage->sortingOrder = layer::kPause + 2;
  eng::GameObject* title = scene.CreateObject("pauseTitle", overlay);
  title->SetPosition({cam.center.x, cam.center.y + 1.6f, 0});
  auto* label = title->AddComponent<eng::Text>();
  label->SetText(text.Get("paused"));
  label->fontSize = FontSize(scene, 0.11f);
  label->color = UiArt::kTitle;
  label->sortingOrder = layer::kPause + 10;
  // One sprite serves both buttons, which share kButtonSize.
  const eng::Sprite* panel = UiArt::Panel(scene, kButtonSize.x, kButtonSize.y);
  pause->overlay = overlay;
  pause->resumeButton = CardButton(scene, tap::kResumeButton, overlay, {cam.center.x, cam.center.y + 0.2f},
                                   text.Get("resume"), panel, kButtonSize, layer::kPause);
  pause->menuButton = CardButton(scene, tap::kMenuButton, overlay, {cam.center.x, cam.center.y - 1.0f},
                                 text.Get("menu"), panel, kButtonSize, layer::kPause);
  pause->pauseButton = PauseButton(scene);
  pause->countdownText = Countdown(scene, root);
  // The shield is optional: without the object, or without a renderer on it, nothing is added to
  // the list. It is looked up once, so it has to be built before this part.
  if (eng::GameObject* shield = scene.Find("Shield")) {
    if (auto* bubble = shield->GetComponent<eng::Renderer>()) pause->hiddenWhilePaused.push_back(bubble);
  }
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
  // A countdown already under way counts as nothing to resume, so a second press returns false and
  // does not call Resume again.
  if (pause == nullptr || !pause->IsPaused() || pause->CountingDown()) return false;
  pause->Resume();
  return true;
}

void StoreProgress(eng::Scene& scene) {
  (void)scene;
  if (GameCore::instance != nullptr) GameCore::instance->SaveGameValue();
}

void DescribePause(eng::Scene& scene, nlohmann::json& out) {
  (void)scene;
  const PauseController* pause = PauseController::instance;
  // Without a controller the snapshot still has both members, as false and 0, so its shape does
  // not change.
  out["paused"] = pause != nullptr && pause->IsPaused();
  out["resumeCountdown"] = pause != nullptr ? pause->CountdownLeft() : 0.0f;
}

}  // namespace sw
