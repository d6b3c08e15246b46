#include "scene/UiParts.h"

#include <cmath>

#include "fx/AudioController.h"
#include "platform/SystemInfo.h"

namespace sw {

const Strings& SceneStrings(const eng::Scene& scene) {
  const eng::SystemInfo* system = scene.platform().system;
  return Strings::For(system != nullptr ? system->Language() : std::string());
}

int FontSize(const eng::Scene& scene, float fractionOfWidth) {
  return static_cast<int>(std::ceil(static_cast<float>(scene.MainCamera().screenWidth) * fractionOfWidth));
}

eng::GameObject* Place(eng::Scene& scene, const char* name, eng::GameObject* parent, eng::Vec2 at) {
  eng::GameObject* go = scene.CreateObject(name, parent);
  go->SetPosition({at.x, at.y, 0});
  return go;
}

eng::Image* AddImage(eng::GameObject* go, const eng::Sprite* sprite, eng::Vec2 size, int order, bool catches) {
  auto* image = go->AddComponent<eng::Image>();
  image->sprite = sprite;
  image->size = size;
  image->sortingOrder = order;
  image->raycastTarget = catches;
  return image;
}

eng::Text* AddText(eng::GameObject* go, std::string text, int fontSize, eng::Color color, int order) {
  auto* label = go->AddComponent<eng::Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->color = color;
  label->sortingOrder = order;
  return label;
}

void ClickSound() {
  if (AudioController::instance != nullptr) AudioController::instance->ButtonClickSound();
}

}  // namespace sw
