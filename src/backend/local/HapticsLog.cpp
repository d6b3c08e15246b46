/*
 * Counts each pulse, keeps the latest kKept without reallocating, then forwards it.
 */
#include "backend/local/HapticsLog.h"

namespace backend {

void HapticsLog::Play(Pulse pulse) {
  ++played_;
  if (last_.size() == kKept) last_.erase(last_.begin());
  last_.push_back(pulse);
  if (device_) device_->Play(pulse);
}

}  // namespace backend
