/*
 * Carries three on/off choices from the settings store to the scene and back. Awake loads them,
 * then Start wires the buttons and runs Changed once, so stored choices take effect before any
 * press. Each setter takes the same path: field, store, then Changed, which updates the transition
 * scale, the text sizes and the rows before it tells the listeners.
 */
#include "ui/SettingsController.h"

#include <cmath>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "ui/MainScreenSettings.h"

namespace sw {

namespace {

// The fallback covers only a missing store or key. A stored value other than "1" reads as off,
// even for vibration, which is on by default.
bool Flag(const eng::PrefsStore* store, const char* key, bool fallback) {
  if (store == nullptr || !store->HasKey(key)) return fallback;
  return store->GetString(key) == "1";
}

void Write(eng::Text* label, const std::string& format, const std::string& state) {
  if (label == nullptr) return;
  std::string text = format;
  const std::size_t at = text.find("{}");
  // A format without the marker still shows its state: "Vibration" becomes "Vibration ON".
  if (at == std::string::npos) {
    text += " " + state;
  } else {
    text.replace(at, 2, state);
  }
  label->SetText(text);
}

}  // namespace

bool SettingsController::UsableStoredValue(const std::string& key, const std::string& value) {
  // Keys other than these three are not judged here, so they pass with whatever value they hold.
  if (key != kReducedMotionKey && key != kLargerTextKey && key != kVibrationKey) return true;
  return value == "0" || value == "1";
}

void SettingsController::Awake() {
  if (!Register()) return;
  Load();
}

void SettingsController::Start() {
  if (panel != nullptr) panel->SetActive(false);
  if (openButton != nullptr) openButton->onClick.Subscribe([this] { Open(); });
  if (closeButton != nullptr) closeButton->onClick.Subscribe([this] { Close(); });
  // The field is read at the press, not at subscription, so each press flips the current value.
  if (reducedMotionButton != nullptr) reducedMotionButton->onClick.Subscribe([this] { SetReducedMotion(!reducedMotion); });
  if (largerTextButton != nullptr) largerTextButton->onClick.Subscribe([this] { SetLargerText(!largerText); });
  if (vibrationButton != nullptr) vibrationButton->onClick.Subscribe([this] { SetVibration(!vibration); });
  ShowRows();
  Changed();
}

void SettingsController::Load() {
  const eng::PrefsStore* store = scene().platform().settings;
  reducedMotion = Flag(store, kReducedMotionKey, false);
  largerText = Flag(store, kLargerTextKey, false);
  vibration = Flag(store, kVibrationKey, true);
}

void SettingsController::Store(const char* key, bool on) {
  // With no store the choice still applies, but only for as long as this controller lives.
  if (eng::PrefsStore* store = scene().platform().settings) store->SetString(key, on ? "1" : "0");
}

void SettingsController::SetReducedMotion(bool on) {
  reducedMotion = on;
  Store(kReducedMotionKey, on);
  Changed();
}

void SettingsController::SetLargerText(bool on) {
  largerText = on;
  Store(kLargerTextKey, on);
  Changed();
}

void SettingsController::SetVibration(bool on) {
  vibration = on;
  Store(kVibrationKey, on);
  Changed();
}

void SettingsController::Changed() {
  if (MainScreenSettings::instance != nullptr) {
    MainScreenSettings::instance->transitionScale = reducedMotion ? MainScreenSettings::kReducedMotionScale : 1.0f;
  }
  ApplyTextSize();
  ShowRows();
  // Last, so listeners already find the new transition scale and font sizes in place.
  onChanged.Invoke();
}

void SettingsController::ShowRows() {
  Write(reducedMotionLabel, reducedMotionFormat, reducedMotion ? onText : offText);
  Write(largerTextLabel, largerTextFormat, largerText ? onText : offText);
  Write(vibrationLabel, vibrationFormat, vibration ? onText : offText);
}

void SettingsController::ApplyTextSize() {
  const float width = static_cast<float>(scene().MainCamera().screenWidth);
  std::vector<eng::Text*> labels, under;
  for (eng::GameObject* root : scene().Roots()) {
    root->GetComponentsInChildren(under, true);  // it clears what it is given
    labels.insert(labels.end(), under.begin(), under.end());
  }
  for (eng::Text* label : labels) {
    // try_emplace records a label's size only the first time it is met and returns that record
    // afterwards, so repeated calls never compound: 40 becomes 50 and stays 50. A size set
    // elsewhere later is overwritten at the next change.
    const auto built = builtFontSize_.try_emplace(label, label->fontSize).first->second;
    // On a screen 1080 wide the limit is about 86.4: a label built at 86 grows to 108, one built
    // at 87 stays.
    const bool grows = largerText && static_cast<float>(built) < kLargerTextBelow * width;
    label->fontSize = grows ? static_cast<int>(std::ceil(static_cast<float>(built) * kLargerTextFactor)) : built;
  }
}

void SettingsController::Open() {
  if (panel != nullptr) panel->SetActive(true);
}

void SettingsController::Close() {
  if (panel != nullptr) panel->SetActive(false);
}

bool SettingsController::IsOpen() const { return panel != nullptr && panel->ActiveSelf(); }

}  // namespace sw
