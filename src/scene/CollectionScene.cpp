#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "scene/SceneBuilders.h"
#include "scene/art/ThrowArt.h"
#include "ui/CharacterController.h"
#include "ui/LootBoxController.h"
#include "ui/TailController.h"

namespace sw {

namespace {

constexpr float kTailIconSize = 0.7f;

eng::SpriteRenderer* PartOf(eng::GameObject* ninja, const char* name) {
  eng::GameObject* go = ninja != nullptr ? ninja->FindChild(name) : nullptr;
  return go != nullptr ? go->GetComponent<eng::SpriteRenderer>() : nullptr;
}

void BuildCharacter(eng::Scene& scene, eng::GameObject* root) {
  using Part = ThrowArt::Part;
  auto* character = root->AddComponent<CharacterController>();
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
    tails->tailGradients.push_back(ThrowArt::TailGradient(i));
    tails->tailSprite.push_back(ThrowArt::TailIcon(scene, i, kTailIconSize));
  }
  BuildCharacter(scene, scene.CreateObject("CharacterController"));
}

}  // namespace sw
