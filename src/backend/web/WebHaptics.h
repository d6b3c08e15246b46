#pragma once
// A pulse in the browser: the Vibration API where the browser has it (Android; iOS has none)
// and the rumble of a gamepad whose browser offers one. Either missing is no error.
#include "platform/Haptics.h"

namespace backend {

class WebHaptics : public eng::Haptics {
 public:
  void Play(Pulse pulse) override;
};

}  // namespace backend
