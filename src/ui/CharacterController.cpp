/*
 * Replaces six part sprites in one pass, from Awake when the key is already stored, or from
 * SaveSkin right after storing it. A part without a renderer or a sprite keeps its look.
 */
#include "ui/CharacterController.h"

#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

namespace sw {

namespace {
void Put(eng::SpriteRenderer* part, const eng::Sprite* look) {
  if (part != nullptr && look != nullptr) part->sprite = look;
}
}  // namespace

void CharacterController::Awake() {
  if (!Register()) return;
  eng::PrefsStore* prefs = scene().platform().prefs;
  if (prefs != nullptr && prefs->HasKey("Skin")) EquipChar();
}

void CharacterController::EquipChar() {
  Put(headSr, head);
  Put(bodySr, body);
  Put(leftHandSr, leftHand);
  Put(rightHandSr, rightHand);
  Put(leftFootSr, leftFoot);
  Put(rightFootSr, rightFoot);
}

void CharacterController::SaveSkin() {
  // Awake tests only that the key exists, so the text "0" still turns the look on.
  if (eng::PrefsStore* prefs = scene().platform().prefs) prefs->SetString("Skin", "0");
  EquipChar();
}

}  // namespace sw
