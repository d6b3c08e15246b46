#include <algorithm>
#include <string>

#include "core/GameCore.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/SpriteRenderer.h"
#include "engine/TrailRenderer.h"
#include "fx/FXController.h"
#include "scene/DrawLayers.h"
#include "scene/FieldLayout.h"
#include "scene/SceneBuilders.h"
#include "scene/TapTargets.h"
#include "scene/art/ThrowArt.h"
#include "throwing/NinjaPose.h"
#include "throwing/ThrowObject.h"
#include "throwing/ThrowObjectController.h"

namespace sw {

namespace {

constexpr eng::Vec2 kNinjaAt{0, 1.6f};
constexpr float kNinjaScale = 0.65f;
constexpr float kHandHeight = 0.05f;
// Below the menu background, so that while the menu is shown it catches the touch first.
// The top of the screen above the throw buttons: the score, hearts and coins of the run.
constexpr float kScoreBand = 1.9f;

using Part = ThrowArt::Part;

struct PartSpec {
  Part part;
  const char* name;
  int order;  // the front hand and foot over the body
};

const PartSpec kParts[ThrowArt::kPartCount] = {
    {Part::Head, "head", layer::kNinja + 1},          {Part::Body, "body", layer::kNinja},
    {Part::LeftHand, "leftHand", layer::kNinja - 1},  {Part::RightHand, "rightHand", layer::kNinja + 2},
    {Part::LeftFoot, "leftFoot", layer::kNinja - 1}, {Part::RightFoot, "rightFoot", layer::kNinja + 1},
};

// Two objects, so the fit to the screen and the throw's turn never write the same scale: the
// fit sizes "NinjaFit", the turn mirrors "Ninja" inside it.
eng::GameObject* BuildNinja(eng::Scene& scene, eng::GameObject* area) {
  eng::GameObject* fit = scene.CreateObject("NinjaFit", area);
  eng::GameObject* ninja = scene.CreateObject("Ninja", fit);
  ninja->SetLocalScale({kNinjaScale, kNinjaScale, 1});
  auto* animator = ninja->AddComponent<eng::Animator>();
  eng::GameObject* parts[ThrowArt::kPartCount] = {};
  for (int i = 0; i < ThrowArt::kPartCount; ++i) {
    const PartSpec& spec = kParts[i];
    eng::GameObject* go = scene.CreateObject(spec.name, ninja);
    const eng::Vec2 at = ThrowArt::PartOffset(spec.part);
    go->SetLocalPosition({at.x, at.y, 0});
    auto* sr = go->AddComponent<eng::SpriteRenderer>();
    sr->sprite = ThrowArt::NinjaPart(scene, spec.part, false);
    sr->sortingOrder = spec.order;
    parts[i] = go;
  }
  auto* pose = ninja->AddComponent<NinjaPose>();
  pose->animator = animator;
  pose->head = parts[0];
  pose->body = parts[1];
  pose->backHand = parts[2];
  pose->frontHand = parts[3];
  return ninja;
}

// The star: its root flies, child 0 carries the tail, child 1 the sprite that spins.
eng::Template StarTemplate(const eng::Sprite* firstSkin) {
  return [firstSkin](eng::Scene& scene, eng::GameObject* parent) {
    eng::GameObject* root = scene.CreateObject("Throw", parent);
    root->AddComponent<ThrowObject>();
    auto* trail = scene.CreateObject("Trail", root)->AddComponent<eng::TrailRenderer>();
    trail->colorGradient = ThrowArt::TailGradient(0);
    trail->startWidth = 0.22f;
    trail->time = 0.2f;
    trail->sortingOrder = layer::kTrail;
    auto* sr = scene.CreateObject("Sprite", root)->AddComponent<eng::SpriteRenderer>();
    sr->sprite = firstSkin;
    sr->sortingOrder = layer::kStar;
    return root;
  };
}

// Each half of the screen below the score is one throw button, as in two-button arcade
// games: wherever the thumb lands on its side, it throws. The button throws on the press;
// waiting for the release would add the tap's length to every throw.
eng::Button* BuildThrowButton(eng::Scene& scene, const char* name, bool right) {
  const eng::Camera& cam = scene.MainCamera();
  const float halfW = cam.HalfWidth();
  const float bottom = cam.center.y - cam.halfHeight;
  const float top = cam.center.y + cam.halfHeight - kScoreBand;
  const float height = top - bottom;
  eng::GameObject* go = scene.CreateObject(name);
  go->SetPosition({cam.center.x + (right ? halfW : -halfW) * 0.5f, bottom + height * 0.5f, 0});
  auto* image = go->AddComponent<eng::Image>();
  image->size = {halfW, height};
  image->color = eng::Color{1, 1, 1, 0};  // catches touches, draws nothing
  image->sortingOrder = layer::kThrowButtons;
  auto* button = go->AddComponent<eng::Button>();
  button->clickOn = eng::Button::ClickOn::Press;
  eng::GameObject* arrow = scene.CreateObject("arrow", go);
  // The faint mark of each side stands in the lane between the columns, by the ninja's feet.
  const float markX = std::min(halfW * 0.75f, FieldLayout::kInnerEdge - 0.45f);
  arrow->SetPosition({cam.center.x + (right ? markX : -markX), bottom + cam.halfHeight * 0.3f, 0});
  auto* sr = arrow->AddComponent<eng::SpriteRenderer>();
  sr->sprite = ThrowArt::ThrowArrow(scene, 0.6f, right);
  sr->color = eng::Color{1, 1, 1, 0.16f};
  sr->sortingOrder = layer::kThrowButtons + 1;
  return button;
}

}  // namespace

void BuildThrowing(eng::Scene& scene, const SceneOptions& options) {
  (void)options;
  eng::GameObject* area = scene.CreateObject("NinjaArea");
  area->SetPosition({kNinjaAt.x, kNinjaAt.y, 0});
  eng::GameObject* ninja = BuildNinja(scene, area);
  eng::GameObject* spawn = scene.CreateObject("spawnPoint", area);
  spawn->SetLocalPosition({0, kHandHeight, 0});

  eng::GameObject* root = scene.CreateObject("ThrowObjectController");
  auto* launcher = root->AddComponent<ThrowObjectController>();
  for (int i = 0; i < ThrowArt::kSkinCount; ++i) launcher->sprite.push_back(ThrowArt::StarSkin(scene, i));
  launcher->throwPrefab = StarTemplate(launcher->sprite[0]);
  launcher->spawnPoint = spawn;
  launcher->character = ninja;
  launcher->characterAnimator = ninja->GetComponent<eng::Animator>();
  launcher->leftB = BuildThrowButton(scene, tap::kLeftThrowButton, false);
  launcher->rightB = BuildThrowButton(scene, tap::kRightThrowButton, true);
}

void DescribeThrowing(eng::Scene& scene, nlohmann::json& out) {
  (void)scene;
  nlohmann::json stars = nlohmann::json::array();
  if (ThrowObjectController* launcher = ThrowObjectController::instance) {
    for (const ThrowObject* star : launcher->throwOBJ) {
      if (!star->gameObject()->ActiveInHierarchy()) continue;
      const eng::Vec3 p = star->gameObject()->Position();
      stars.push_back({{"x", p.x}, {"y", p.y}, {"Scale", star->Scale}});
    }
  }
  out["stars"] = stars;
  if (const GameCore* core = GameCore::instance) {
    out["breakWhiteBlock"] = core->breakWhiteBlock;
    out["breakImmunBlock"] = core->breakImmunBlock;
    out["breakDebuffBlock"] = core->breakDebuffBlock;
    out["breakGoldBlock"] = core->breakGoldBlock;
    out["indexSprite"] = core->indexSprite;
    out["indexTail"] = core->indexTail;
  }
  if (const FXController* fx = FXController::instance) {
    out["isActiveCourImmun"] = fx->isActiveCourImmun;
    out["isActiveCourDebuff"] = fx->isActiveCourDebuff;
  }
}

}  // namespace sw
