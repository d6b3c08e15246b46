/*
 * Looks up the object's animation once, in Awake, and reports the object through a static event
 * that all instances share.
 */
#include "field/BlackBlock.h"

#include "engine/Animation.h"
#include "engine/GameObject.h"

namespace sw {

eng::Event<eng::GameObject*> BlackBlock::OnCollideBlackBlock;

void BlackBlock::Awake() { anim = gameObject()->GetComponent<eng::Animation>(); }

void BlackBlock::RPool() { OnCollideBlackBlock.Invoke(gameObject()); }

void BlackBlock::PlayAmim() {
  // Without an Animation on the object, this does nothing.
  if (anim != nullptr) anim->Play("TakeDamage");
}

}  // namespace sw
