#pragma once
// The player's own settings: reduced motion (no shakes, swells or flashes, shorter menu
// transitions), larger text, and vibration. Kept in their own store beside the save (never in
// the progress record), read at creation and stored at each change. Also runs the settings
// screen opened from the start menu.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Event.h"
#include "engine/SceneSingleton.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

namespace sw {

class SettingsController : public eng::SceneSingleton<SettingsController> {
 public:
  static constexpr const char* kFileName = "settings.json";
  static constexpr const char* kReducedMotionKey = "reducedMotion";
  static constexpr const char* kLargerTextKey = "largerText";
  static constexpr const char* kVibrationKey = "vibration";
  // Text below this share of the screen width grows by kLargerTextFactor; larger text (the
  // score, the title) is big enough already.
  static constexpr float kLargerTextBelow = 0.08f;
  static constexpr float kLargerTextFactor = 1.25f;

  bool reducedMotion = false;
  bool largerText = false;
  bool vibration = true;

  // The settings screen: shown over the menu, its dim takes every touch.
  eng::GameObject* panel = nullptr;
  eng::Button* reducedMotionButton = nullptr;
  eng::Button* largerTextButton = nullptr;
  eng::Button* vibrationButton = nullptr;
  eng::Button* closeButton = nullptr;
  eng::Button* openButton = nullptr;  // on the start menu
  eng::Text* reducedMotionLabel = nullptr;
  eng::Text* largerTextLabel = nullptr;
  eng::Text* vibrationLabel = nullptr;
  // "{}" in each row's text stands for onText or offText.
  std::string reducedMotionFormat = "{}", largerTextFormat = "{}", vibrationFormat = "{}";
  std::string onText = "ON", offText = "OFF";

  // Everyone else asks through these: false (and vibration on) with no controller.
  static bool ReducedMotion() { return instance != nullptr && instance->reducedMotion; }
  static bool LargerText() { return instance != nullptr && instance->largerText; }
  static bool Vibration() { return instance == nullptr || instance->vibration; }
  // A stored value the settings can use: "0" or "1" for the three keys.
  static bool UsableStoredValue(const std::string& key, const std::string& value);

  // Runs after any setting changed.
  eng::Event<> onChanged;

  void Awake() override;
  void Start() override;

  void SetReducedMotion(bool on);
  void SetLargerText(bool on);
  void SetVibration(bool on);

  void Open();
  void Close();
  bool IsOpen() const;

 private:
  void Load();
  void Store(const char* key, bool on);
  void Changed();
  void ShowRows();
  // Every label's font size from the size it was built with and the larger-text setting.
  void ApplyTextSize();

  std::unordered_map<eng::Text*, int> builtFontSize_;
};

}  // namespace sw
