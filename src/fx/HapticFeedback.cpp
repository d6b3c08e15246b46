/*
 * Sends a pulse to the platform's haptics if there are any and the vibration setting, read on each
 * call, allows it.
 */
#include "fx/HapticFeedback.h"

#include "engine/Scene.h"
#include "ui/SettingsController.h"

namespace sw {

bool HapticFeedback::Wanted() { return SettingsController::Vibration(); }

void HapticFeedback::Play(eng::Scene& scene, eng::Haptics::Pulse pulse) {
  eng::Haptics* haptics = scene.platform().haptics;
  if (haptics != nullptr && Wanted()) haptics->Play(pulse);
}

}  // namespace sw
