#pragma once
// Small builders shared by the screens made of UI pieces (start menu, in-run display, the
// collection): placed objects, images, labels, and the language of the labels.
#include <string>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "ui/Strings.h"

namespace eng {
class Button;
}

namespace sw {

// The language of every label: --lang or the system's.
const Strings& SceneStrings(const eng::Scene& scene);
// Font sizes follow the screen width, as the score label's does.
int FontSize(const eng::Scene& scene, float fractionOfWidth);
// A new object under parent at a world position.
eng::GameObject* Place(eng::Scene& scene, const char* name, eng::GameObject* parent, eng::Vec2 at);
eng::Image* AddImage(eng::GameObject* go, const eng::Sprite* sprite, eng::Vec2 size, int order, bool catches);
eng::Text* AddText(eng::GameObject* go, std::string text, int fontSize, eng::Color color, int order);
// The click of every menu button.
void ClickSound();
// A labelled panel button of an overlay card (pause, settings): image, label, press feedback
// and the click sound, drawn from `order` up.
eng::Button* CardButton(eng::Scene& scene, const char* name, eng::GameObject* parent, eng::Vec2 at,
                        std::string_view label, const eng::Sprite* sprite, eng::Vec2 size, int order);

}  // namespace sw
