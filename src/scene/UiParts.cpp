/*
 * Turns positions, sizes and draw orders into scene objects with images, labels and buttons.
 * CardButton is put together from the other helpers; the rest can be used alone, and the returned
 * pointers let a caller adjust a part after it is made.
 */
#include "scene/UiParts.h"

#include <cmath>

#include "engine/Button.h"
#include "fx/AudioController.h"
#include "scene/art/UiArt.h"
#include "ui/UpDownSizeButton.h"
#include "platform/SystemInfo.h"

namespace sw {

const Strings& SceneStrings(const eng::Scene& scene) {
  const eng::SystemInfo* system = scene.platform().system;
  // Without a system service the lookup still runs, with an empty language name.
  return Strings::For(system != nullptr ? system->Language() : std::string());
}

int FontSize(const eng::Scene& scene, float fractionOfWidth) {
  // Rounds up, so a width of 720 at 0.08 gives 58, not 57. The width is read once, at the call.
  return static_cast<int>(std::ceil(static_cast<float>(scene.MainCamera().screenWidth) * fractionOfWidth));
}

eng::GameObject* Place(eng::Scene& scene, const char* name, eng::GameObject* parent, eng::Vec2 at) {
  eng::GameObject* go = scene.CreateObject(name, parent);
  // Set after parenting and in world units, so a parent away from the origin does not shift the
  // object.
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

// The image goes at order + 5 and the label at order + 10, leaving the lower orders for a card
// behind them. The label may take 90% of the width: 3.6 units on a 4-unit button.
eng::Button* CardButton(eng::Scene& scene, const char* name, eng::GameObject* parent, eng::Vec2 at,
                        std::string_view label, const eng::Sprite* sprite, eng::Vec2 size, int order) {
  eng::GameObject* go = Place(scene, name, parent, at);
  AddImage(go, sprite, size, order + 5, true);
  eng::Text* text = AddText(go, std::string(label), FontSize(scene, 0.05f), UiArt::kLabel, order + 10);
  text->maxWidth = size.x * 0.9f;
  go->AddComponent<UpDownSizeButton>();
  auto* button = go->AddComponent<eng::Button>();
  button->onClick.Subscribe([] { ClickSound(); });
  return button;
}

}  // namespace sw
