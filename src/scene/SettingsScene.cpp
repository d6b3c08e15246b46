/*
 * Builds the settings card as one object tree and hands its labels, buttons and translated strings
 * to a SettingsController, which the three functions at the end reach through its static instance.
 * The menu has to be built first, since the button that opens the card is looked up by name. Each
 * of those three functions also copes with there being no controller.
 */
#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "scene/DrawLayers.h"
#include "scene/SceneBuilders.h"
#include "scene/TapTargets.h"
#include "scene/UiParts.h"
#include "scene/art/UiArt.h"
#include "ui/SettingsController.h"
#include "ui/Strings.h"

namespace sw {

namespace {

// Over the menu and the collection, under the pause card.
constexpr eng::Vec2 kRowSize{4.0f, 0.8f};
// The rows are laid out by hand from the card's top edge, so a change of height or step has to
// keep the close button inside.
constexpr eng::Vec2 kCardSize{4.5f, 5.6f};
constexpr float kRowStep = 1.0f;

// Makes one setting's button with an empty label and gives back both parts: the button through the
// out parameter, the text as the result. CardButton puts the text on the button's own object,
// which is why GetComponent finds it there.
eng::Text* Row(eng::Scene& scene, const char* name, eng::GameObject* parent, eng::Vec2 at, const eng::Sprite* panel,
               eng::Button** button) {
  *button = CardButton(scene, name, parent, at, "", panel, kRowSize, layer::kSettings);
  return (*button)->gameObject()->GetComponent<eng::Text>();
}

}  // namespace

void BuildSettings(eng::Scene& scene, const SceneOptions& options) {
  (void)options;
  const eng::Camera& cam = scene.MainCamera();
  const Strings& text = SceneStrings(scene);
  eng::GameObject* root = scene.CreateObject("SettingsController");
  auto* settings = root->AddComponent<SettingsController>();
  // Built active so that every part wakes with the scene; the controller hides it at start.
  eng::GameObject* panel = Place(scene, "settingsPanel", root, cam.center);
  // The dim catches every touch: nothing of the menu under it takes a press.
  AddImage(panel, nullptr, {cam.HalfWidth() * 2 + 1, cam.halfHeight * 2 + 1}, layer::kSettings, true)->color =
      eng::Color{0.03f, 0.03f, 0.08f, 0.85f};
  // Two above the dim and three below the button images, which CardButton draws at kSettings + 5.
  AddImage(Place(scene, "settingsCard", panel, cam.center), UiArt::Panel(scene, kCardSize.x, kCardSize.y), kCardSize,
           layer::kSettings + 2, false);
  const float top = cam.center.y + kCardSize.y * 0.5f;
  eng::Text* title = AddText(Place(scene, "settingsTitle", panel, {cam.center.x, top - 0.75f}),
                             std::string(text.Get("settingsTitle")), FontSize(scene, 0.08f), UiArt::kTitle,
                             layer::kSettings + 10);
  title->maxWidth = kCardSize.x * 0.9f;
  const eng::Sprite* rowPanel = UiArt::Panel(scene, kRowSize.x, kRowSize.y);
  float y = top - 1.75f;
  settings->reducedMotionLabel =
      Row(scene, tap::kReducedMotionRow, panel, {cam.center.x, y}, rowPanel, &settings->reducedMotionButton);
  y -= kRowStep;
  settings->largerTextLabel = Row(scene, tap::kLargerTextRow, panel, {cam.center.x, y}, rowPanel, &settings->largerTextButton);
  y -= kRowStep;
  settings->vibrationLabel = Row(scene, tap::kVibrationRow, panel, {cam.center.x, y}, rowPanel, &settings->vibrationButton);
  // A wider gap sets the close button apart. With the card's top at 0, the rows stand at -1.75,
  // -2.75 and -3.75 and this button at -5.0; its lower edge, -5.4, is 0.2 above the card's.
  y -= kRowStep * 1.25f;
  settings->closeButton = CardButton(scene, tap::kCloseSettings, panel, {cam.center.x, y}, text.Get("close"),
                                     UiArt::Panel(scene, 2.4f, kRowSize.y), {2.4f, kRowSize.y}, layer::kSettings);
  settings->panel = panel;
  settings->reducedMotionFormat = std::string(text.Get("reducedMotion"));
  settings->largerTextFormat = std::string(text.Get("largerText"));
  settings->vibrationFormat = std::string(text.Get("vibration"));
  settings->onText = std::string(text.Get("on"));
  settings->offText = std::string(text.Get("off"));
  // Without a menu button of this name, openButton keeps the value the controller gave it.
  if (eng::GameObject* open = scene.Find(tap::kSettingsButton)) settings->openButton = open->GetComponent<eng::Button>();
}

bool SettingsOpen(eng::Scene& scene) {
  (void)scene;
  return SettingsController::instance != nullptr && SettingsController::instance->IsOpen();
}

void CloseSettings(eng::Scene& scene) {
  (void)scene;
  if (SettingsController::instance != nullptr) SettingsController::instance->Close();
}

// With no controller the "settings" key is left out altogether, so a reader must not count on it.
void DescribeSettings(eng::Scene& scene, nlohmann::json& out) {
  (void)scene;
  const SettingsController* s = SettingsController::instance;
  if (s == nullptr) return;
  out["settings"] = {{"reducedMotion", s->reducedMotion},
                     {"largerText", s->largerText},
                     {"vibration", s->vibration},
                     {"open", s->IsOpen()}};
}

}  // namespace sw
