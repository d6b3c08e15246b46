/*
 * Sets up the objects behind the skin collection and describes the collection's state as JSON.
 * BuildCollection creates the loot box, tail and character controllers, fills them with art, and
 * then builds the menu. The describing half only reads: DescribeCollection gathers owned skins,
 * menu state and each button found by walking the scene from its roots. Both halves meet through
 * the controllers' static instances, and a missing instance is tolerated when reading.
 */
#include <cmath>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/SpriteRenderer.h"
#include "scene/SceneBuilders.h"
#include "scene/art/ThrowArt.h"
#include "ui/CharacterController.h"
#include "ui/LootBoxController.h"
#include "ui/TailController.h"
#include "ui/UIController.h"

namespace sw {

namespace {

constexpr float kTailIconSize = 0.7f;

// Gives null when the ninja, the named child or its renderer is missing, so a renamed part shows
// up as an empty field in the controller rather than as an error here.
eng::SpriteRenderer* PartOf(eng::GameObject* ninja, const char* name) {
  eng::GameObject* go = ninja != nullptr ? ninja->FindChild(name) : nullptr;
  return go != nullptr ? go->GetComponent<eng::SpriteRenderer>() : nullptr;
}

void BuildCharacter(eng::Scene& scene, eng::GameObject* root) {
  using Part = ThrowArt::Part;
  auto* character = root->AddComponent<CharacterController>();
  // Found by name, so the ninja has to be built before the collection; otherwise all six renderers
  // stay null.
  eng::GameObject* ninja = scene.Find("Ninja");
  character->headSr = PartOf(ninja, "head");
  character->bodySr = PartOf(ninja, "body");
  character->leftHandSr = PartOf(ninja, "leftHand");
  character->rightHandSr = PartOf(ninja, "rightHand");
  character->leftFootSr = PartOf(ninja, "leftFoot");
  character->rightFootSr = PartOf(ninja, "rightFoot");
  character->head = ThrowArt::NinjaPart(scene, Part::Head, true);
  character->body = ThrowArt::NinjaPart(scene, Part::Body, true);
  character->leftHand = ThrowArt::NinjaPart(scene, Part::LeftHand, true);
  character->rightHand = ThrowArt::NinjaPart(scene, Part::RightHand, true);
  character->leftFoot = ThrowArt::NinjaPart(scene, Part::LeftFoot, true);
  character->rightFoot = ThrowArt::NinjaPart(scene, Part::RightFoot, true);
}

}  // namespace

void BuildCollection(eng::Scene& scene, const SceneOptions& options) {
  (void)options;
  scene.CreateObject("LootBoxController")->AddComponent<LootBoxController>();
  auto* tails = scene.CreateObject("TailController")->AddComponent<TailController>();
  for (int i = 0; i < ThrowArt::kSkinCount; ++i) {
    // Both lists grow together, so one skin index selects a gradient and its matching icon.
    tails->tailGradients.push_back(ThrowArt::TailGradient(i));
    tails->tailSprite.push_back(ThrowArt::TailIcon(scene, i, kTailIconSize));
  }
  BuildCharacter(scene, scene.CreateObject("CharacterController"));
  BuildLootBoxMenu(scene);
}

namespace {

nlohmann::json Flags(const std::array<bool, 9>& owned) {
  nlohmann::json list = nlohmann::json::array();
  for (bool b : owned) list.push_back(b);
  return list;
}

// A press at the button's centre fires it now: on the screen, not covered by another touch
// catcher, active and interactable.
nlohmann::json DescribeButton(const eng::Scene& scene, const eng::Button& button) {
  const eng::Camera& cam = scene.MainCamera();
  const eng::GameObject& go = *button.gameObject();
  const eng::Vec2 centre = go.Position().xy();
  // A button without a target image keeps a zero size, and its reported corner is then its centre.
  eng::Vec2 half{0, 0};
  if (const eng::Image* image = button.TargetImage()) {
    const eng::Vec3 s = go.LossyScale();
    // A mirrored object has a negative scale, hence the absolute values. An image 2 by 1 at scale
    // 1.5 gives halves of 1.5 and 0.75; at 0.01 units per pixel it is reported as 300 by 150.
    half = {std::fabs(image->size.x * s.x) * 0.5f, std::fabs(image->size.y * s.y) * 0.5f};
  }
  const eng::Vec2 topLeft = cam.WorldToPixel({centre.x - half.x, centre.y + half.y});
  const float perPixel = cam.UnitsPerPixel();
  const eng::Vec2 pixel = cam.WorldToPixel(centre);
  // The press must land on this very object. If anything else is returned, even a child of the
  // button, it counts as not reachable.
  const bool reachable = button.interactable && button.IsActiveAndEnabled() && scene.PressTarget(pixel) == &go;
  return {{"name", go.Name()},          {"x", topLeft.x}, {"y", topLeft.y}, {"w", 2 * half.x / perPixel},
          {"h", 2 * half.y / perPixel}, {"reachable", reachable}};
}

// Goes depth first, a parent before its children, and does not skip inactive branches: a hidden
// button is still listed, with reachable false.
void DescribeButtons(const eng::Scene& scene, const eng::GameObject& go, nlohmann::json& out) {
  if (const auto* button = go.GetComponent<eng::Button>()) out.push_back(DescribeButton(scene, *button));
  for (const eng::GameObject* child : go.Children()) DescribeButtons(scene, *child, out);
}

}  // namespace

void DescribeCollection(eng::Scene& scene, nlohmann::json& out) {
  // The ownership flags and the menu entry are left out when their controller does not exist,
  // whereas the buttons list is written even if empty.
  if (const LootBoxController* loot = LootBoxController::instance) {
    out["isActiveSprite"] = Flags(loot->isActiveSprite);
    out["isActiveTail"] = Flags(loot->isActiveTail);
  }
  if (const UIController* ui = UIController::instance) {
    out["lootBoxMenu"] = {{"shown", ui->LootBoxesMenuShown()},
                          {"page", ui->TailPageShown() ? "tails" : "stars"},
                          {"closeInteractable", ui->closeLootBoxMenu != nullptr && ui->closeLootBoxMenu->interactable}};
  }
  nlohmann::json buttons = nlohmann::json::array();
  for (const eng::GameObject* root : scene.Roots()) DescribeButtons(scene, *root, buttons);
  out["buttons"] = buttons;
}

CollectionPage ShownCollectionPage() {
  const UIController* ui = UIController::instance;
  // The menu is tested before the page, so a tail page left selected in a closed menu still counts
  // as Closed.
  if (ui == nullptr || !ui->LootBoxesMenuShown()) return CollectionPage::Closed;
  return ui->TailPageShown() ? CollectionPage::Tails : CollectionPage::Stars;
}

}  // namespace sw
