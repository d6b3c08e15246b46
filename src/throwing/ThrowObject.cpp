#include "throwing/ThrowObject.h"

namespace sw {

eng::Event<eng::GameObject*> ThrowObject::OnTOColide;

void ThrowObject::SetLineDistance(float d) { (void)d; }
void ThrowObject::Awake() { }
void ThrowObject::Start() { }
void ThrowObject::Update(float dt) { (void)dt; }
void ThrowObject::SetVectorRaycast() { }
void ThrowObject::SetRotation() { }

}  // namespace sw
