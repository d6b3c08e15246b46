/*
 * Builds the effects of the bonuses and debuffs: the immunity burst with its bubble, the debuff
 * particles and storm cloud, and a shield for each heart. Each builder returns the object it made,
 * and BuildFx puts them into the fields of FXController. Several positions are worked out from the
 * main camera, so its centre and size must be set before this runs. The heart shields also look up
 * hearts by name, so the in-run display has to be built earlier for them to ride on it.
 */
#include <string>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/Text.h"
#include "fx/DebuffCloud.h"
#include "fx/FXController.h"
#include "fx/GUIDebugg.h"
#include "fx/ShieldBubble.h"
#include "scene/DrawLayers.h"
#include "scene/SceneBuilders.h"
#include "scene/art/FxArt.h"

namespace sw {

namespace {

constexpr eng::Vec2 kShieldAt{0, 1.7f};
constexpr float kBubbleSize = 1.9f;
constexpr float kHeartShieldSize = 0.5f;
// The top of the screen that the score, hearts and coins stand in.
constexpr float kScoreStrip = 1.9f;

eng::GameObject* BuildImmunity(eng::Scene& scene) {
  eng::GameObject* root = scene.CreateObject("ImmuParticle");
  root->SetPosition({kShieldAt.x, kShieldAt.y, 0});
  auto* ps = root->AddComponent<eng::ParticleSystem>();
  ps->burst = 26;
  ps->lifetime = 0.7f;
  ps->speedMin = 0.8f;
  ps->speedMax = 2.2f;
  ps->sizeStart = 0.14f;
  ps->radius = 0.5f;
  ps->colorStart = eng::Color::Rgba8(160, 240, 255);
  // The end colour has alpha 0, so the particles fade out instead of vanishing at full strength.
  ps->colorEnd = eng::Color::Rgba8(60, 160, 255, 0);
  ps->sortingOrder = layer::kDebuffParticles;
  // The first descendant of the effect is the shield itself.
  eng::GameObject* shield = scene.CreateObject("Shield", root);
  auto* animator = shield->AddComponent<eng::Animator>();
  auto* bubble = shield->AddComponent<ShieldBubble>();
  bubble->animator = animator;
  bubble->sprite = FxArt::Bubble(scene, kBubbleSize);
  bubble->size = {kBubbleSize, kBubbleSize};
  bubble->sortingOrder = layer::kShieldBubble;
  return root;
}

eng::GameObject* BuildDebuffParticle(eng::Scene& scene) {
  const eng::Camera& cam = scene.MainCamera();
  eng::GameObject* go = scene.CreateObject("DebuffParticle");
  go->SetPosition({cam.center.x, cam.center.y + cam.halfHeight * 0.6f, 0});
  auto* ps = go->AddComponent<eng::ParticleSystem>();
  // One run emits at most the burst of 40 plus 30 a second for 1.5 seconds, 85 in all, so the cap
  // of 96 is not reached.
  ps->maxParticles = 96;
  ps->burst = 40;
  ps->rate = 30;
  ps->duration = 1.5f;
  ps->lifetime = 1.4f;
  ps->speedMin = 0.2f;
  ps->speedMax = 1.0f;
  ps->gravity = {0, -0.6f};
  ps->sizeStart = 0.18f;
  ps->radius = cam.HalfWidth() * 0.8f;
  ps->colorStart = eng::Color::Rgba8(170, 90, 230, 220);
  ps->colorEnd = eng::Color::Rgba8(60, 20, 90, 0);
  ps->sortingOrder = layer::kDebuffParticles;
  return go;
}

eng::GameObject* BuildCloud(eng::Scene& scene) {
  const eng::Camera& cam = scene.MainCamera();
  eng::GameObject* go = scene.CreateObject("DebuffCloud");
  const eng::Vec2 size{cam.HalfWidth() * 1.7f, cam.halfHeight * 0.45f};
  // Under the run's score strip, so the storm hides the field's top and never the score.
  go->SetPosition({cam.center.x, cam.center.y + cam.halfHeight - kScoreStrip - size.y * 0.5f, 0});
  auto* animator = go->AddComponent<eng::Animator>();
  auto* cloud = go->AddComponent<DebuffCloud>();
  cloud->animator = animator;
  cloud->sprite = FxArt::StormCloud(scene, size.x, size.y);
  cloud->size = size;
  cloud->sortingOrder = layer::kDebuffCloud;
  return go;
}

// Over the hearts when the in-run display has them, else where the hearts would stand.
eng::GameObject* HeartShield(eng::Scene& scene, int i, const eng::Sprite* sprite) {
  const std::string heartName = "heart" + std::to_string(i);
  // The lookup happens once, during the build; hearts created afterwards are not picked up.
  eng::GameObject* heart = scene.Find(heartName);
  eng::GameObject* go = scene.CreateObject("heartShield" + std::to_string(i), heart);
  if (heart == nullptr) {
    const eng::Camera& cam = scene.MainCamera();
    const float left = cam.center.x - cam.HalfWidth(), top = cam.center.y + cam.halfHeight;
    // Without hearts the shields stand in a row 0.5 apart: 0.4, 0.9 and 1.4 from the left edge.
    go->SetPosition({left + 0.4f + 0.5f * static_cast<float>(i), top - 0.45f, 0});
  }
  // Starts at zero size, so the shield is invisible until something scales it up.
  go->SetLocalScale({0, 0, 1});
  auto* image = go->AddComponent<eng::Image>();
  image->sprite = sprite;
  image->size = {kHeartShieldSize, kHeartShieldSize};
  image->raycastTarget = false;
  image->sortingOrder = layer::kHeartShield;
  return go;
}

// The development overlay's "Equip" button: 300 x 150 pixels, 10 pixels from the top-left.
void BuildDebugOverlay(eng::Scene& scene) {
  const eng::Camera& cam = scene.MainCamera();
  // Converts the pixel sizes to world units, so the button keeps its size in pixels whatever the
  // camera's height.
  const float unit = cam.UnitsPerPixel();
  const eng::Vec2 size{300 * unit, 150 * unit};
  eng::GameObject* go = scene.CreateObject("Equip");
  go->SetPosition({cam.center.x - cam.HalfWidth() + (10 * unit) + size.x * 0.5f,
                   cam.center.y + cam.halfHeight - (10 * unit) - size.y * 0.5f, 0});
  auto* debug = go->AddComponent<GUIDebugg>();
  auto* image = go->AddComponent<eng::Image>();
  image->size = size;
  image->color = eng::Color{0.2f, 0.2f, 0.25f, 0.8f};
  image->sortingOrder = layer::kDebugOverlay;
  auto* label = go->AddComponent<eng::Text>();
  label->SetText("Equip");
  label->fontSize = 40;
  label->sortingOrder = layer::kDebugOverlay + 1;
  // The raw pointer is good for as long as the button is, since both components belong to the same
  // object.
  go->AddComponent<eng::Button>()->onClick.Subscribe([debug] { debug->Press(); });
}

}  // namespace

void BuildFx(eng::Scene& scene, const SceneOptions& options) {
  eng::GameObject* root = scene.CreateObject("FXController");
  eng::GameObject* immunity = BuildImmunity(scene);
  eng::GameObject* debuff = BuildDebuffParticle(scene);
  eng::GameObject* cloud = BuildCloud(scene);
  // The controller is added after the three effects exist, and its fields are filled straight away
  // from the objects just built.
  auto* fx = root->AddComponent<FXController>();
  fx->ImmuParticle = immunity;
  fx->DebuffParticle = debuff;
  fx->cloud = cloud;
  const eng::Sprite* shieldSprite = FxArt::HeartShield(scene, kHeartShieldSize);
  // Pushed in heart order, so index i in the list is the shield of heart i.
  for (int i = 0; i < 3; ++i) fx->heartShieldsTransform.push_back(HeartShield(scene, i, shieldSprite));
  if (options.dev) BuildDebugOverlay(scene);
}

}  // namespace sw
