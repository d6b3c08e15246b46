/*
 * Builds the fixed stock of objects that the hit effects play with: chips, score popups, coins,
 * heart flashes and the edge flash. BuildFeedback makes one root with the HitFeedback component,
 * hangs each object under it and stores the pointers in that component, so an effect can reuse
 * them instead of creating its own. The images take no touches, so they do not block the buttons
 * they cover. Several sizes come from the main camera, which must be set up first.
 */
#include <string>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/Text.h"
#include "fx/HitFeedback.h"
#include "platform/SystemInfo.h"
#include "scene/DrawLayers.h"
#include "scene/SceneBuilders.h"
#include "scene/UiParts.h"
#include "scene/art/UiArt.h"
#include "ui/Strings.h"

namespace sw {

namespace {

constexpr int kChipEmitters = 6;
constexpr int kPopups = 6;
constexpr int kCoins = 4;
constexpr float kCoinSize = 0.3f;

eng::ParticleSystem* ChipEmitter(eng::Scene& scene, eng::GameObject* root, int i) {
  auto* ps = scene.CreateObject("chips" + std::to_string(i), root)->AddComponent<eng::ParticleSystem>();
  // One burst of 14 fits under the cap of 16; when tuning, keep the cap at or above the burst.
  ps->maxParticles = 16;
  ps->burst = 14;
  ps->lifetime = 0.45f;
  ps->speedMin = 1.2f;
  ps->speedMax = 3.2f;
  ps->gravity = {0, -7};
  ps->sizeStart = 0.15f;
  ps->sizeEnd = 0.03f;
  ps->radius = 0.12f;
  ps->sortingOrder = layer::kChip;
  return ps;
}

eng::Text* Popup(eng::Scene& scene, eng::GameObject* root, const std::string& text) {
  auto* label = scene.CreateObject("hitScore", root)->AddComponent<eng::Text>();
  label->text = text;
  // Five percent of the screen's width, cut to whole pixels: at 1080 pixels the font size is 54
  // and the outline below is 1080 / 270 = 4.
  label->fontSize = static_cast<int>(static_cast<float>(scene.MainCamera().screenWidth) * 0.05f);
  label->color = UiArt::kTitle;
  label->outlinePixels = static_cast<float>(scene.MainCamera().screenWidth) / 270.0f;
  label->sortingOrder = layer::kPopup;
  return label;
}

eng::GameObject* FlyingCoin(eng::Scene& scene, eng::GameObject* root, const eng::Sprite* sprite) {
  eng::GameObject* go = scene.CreateObject("flyingCoin", root);
  auto* image = go->AddComponent<eng::Image>();
  image->sprite = sprite;
  image->size = {kCoinSize, kCoinSize};
  image->raycastTarget = false;
  image->sortingOrder = layer::kCoinFly;
  return go;
}

// A light copy of each heart that swells and fades when that life goes; the effect puts them
// over the hearts when the scene starts.
void HeartFlashes(eng::Scene& scene, eng::GameObject* root, HitFeedback& fb) {
  const eng::Sprite* sprite = UiArt::Heart(scene, 0.42f);
  // Flash i belongs to heart i, so the list has to be filled in this order.
  for (int i = 0; i < 3; ++i) {
    auto* image = scene.CreateObject("heartFlash" + std::to_string(i), root)->AddComponent<eng::Image>();
    image->sprite = sprite;
    image->size = {0.42f, 0.42f};
    image->color = eng::Color::Rgba8(255, 236, 240);
    image->raycastTarget = false;
    image->sortingOrder = layer::kHeartFlash;
    fb.heartFlashes.push_back(image);
  }
}

// The whole view, under the in-run display: only its rim is drawn.
eng::Image* EdgeFlash(eng::Scene& scene, eng::GameObject* root) {
  const eng::Camera& cam = scene.MainCamera();
  eng::GameObject* go = scene.CreateObject("edgeFlash", root);
  go->SetPosition({cam.center.x, cam.center.y, 0});
  auto* image = go->AddComponent<eng::Image>();
  image->size = {cam.HalfWidth() * 2, cam.halfHeight * 2};
  // The glow is made for the exact size of the view, so its rim lies on the screen's edges;
  // changing the camera's size afterwards would leave it out of place.
  image->sprite = UiArt::EdgeGlow(scene, image->size.x, image->size.y);
  image->color = eng::Color::Rgba8(255, 40, 60);
  image->raycastTarget = false;
  image->sortingOrder = layer::kEdgeFlash;
  return image;
}

}  // namespace

void BuildFeedback(eng::Scene& scene, const SceneOptions& options) {
  (void)options;
  eng::GameObject* root = scene.CreateObject("HitFeedback");
  auto* fb = root->AddComponent<HitFeedback>();
  const Strings& text = SceneStrings(scene);
  for (int i = 0; i < kChipEmitters; ++i) fb->chips.push_back(ChipEmitter(scene, root, i));
  for (int i = 0; i < kPopups; ++i) fb->popups.push_back(Popup(scene, root, std::string(text.Get("hitScore"))));
  const eng::Sprite* coin = UiArt::Coin(scene, kCoinSize);
  for (int i = 0; i < kCoins; ++i) fb->coins.push_back(FlyingCoin(scene, root, coin));
  HeartFlashes(scene, root, *fb);
  fb->edgeFlash = EdgeFlash(scene, root);
}

}  // namespace sw
