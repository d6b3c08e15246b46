#include "throwing/ThrowObjectController.h"

namespace sw {

ThrowObjectController* ThrowObjectController::instance = nullptr;
std::unordered_map<eng::GameObject*, ThrowObject*> ThrowObjectController::throwDictionary;

void ThrowObjectController::Awake() { }
void ThrowObjectController::Start() { }
void ThrowObjectController::ClickLeft() { }
void ThrowObjectController::ClickRight() { }
void ThrowObjectController::SpawnThrowObject(bool directRight) { (void)directRight; }
void ThrowObjectController::ReturnTOToPool(eng::GameObject* go) { (void)go; }
bool ThrowObjectController::ActiveSpriteAtIndex(int index) { (void)index; return false; }
bool ThrowObjectController::ActiveTailAtIndex(int index) { (void)index; return false; }
void ThrowObjectController::Click(bool directRight) { (void)directRight; }

}  // namespace sw
