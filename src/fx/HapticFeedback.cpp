#include "fx/HapticFeedback.h"

#include "engine/Scene.h"

namespace sw {

bool HapticFeedback::Wanted(const eng::Scene& scene) {
  const eng::PrefsStore* prefs = scene.platform().prefs;
  return prefs == nullptr || prefs->GetString(kSettingKey, "On") != "Off";
}

void HapticFeedback::SetWanted(eng::Scene& scene, bool on) {
  if (eng::PrefsStore* prefs = scene.platform().prefs) prefs->SetString(kSettingKey, on ? "On" : "Off");
}

void HapticFeedback::Play(eng::Scene& scene, eng::Haptics::Pulse pulse) {
  eng::Haptics* haptics = scene.platform().haptics;
  if (haptics != nullptr && Wanted(scene)) haptics->Play(pulse);
}

}  // namespace sw
