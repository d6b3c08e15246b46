#pragma once
// Keeps every pulse the game played (how many, and the last few) and hands each to the
// device's own haptics when there is one. Headless there is none: the log is all there is,
// which is what tests and --state-out read.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/Haptics.h"

namespace backend {

class HapticsLog : public eng::Haptics {
 public:
  static constexpr std::size_t kKept = 16;

  // The log is sized once: a pulse during play allocates nothing.
  explicit HapticsLog(std::unique_ptr<eng::Haptics> device = nullptr) : device_(std::move(device)) { last_.reserve(kKept); }
  void Play(Pulse pulse) override;

  int Played() const { return played_; }
  // Oldest first.
  const std::vector<Pulse>& Last() const { return last_; }

 private:
  std::unique_ptr<eng::Haptics> device_;
  std::vector<Pulse> last_;
  int played_ = 0;
};

}  // namespace backend
