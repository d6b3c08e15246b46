#pragma once
// A pulse as a rumble of every gamepad that is open; a pad without motors ignores it.
#include "platform/Haptics.h"

namespace backend {

class SdlRumble : public eng::Haptics {
 public:
  void Play(Pulse pulse) override;
};

}  // namespace backend
