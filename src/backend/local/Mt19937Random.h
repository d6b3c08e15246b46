#pragma once
// The game's random source over std::mt19937, seeded by whoever builds it so that a run can
// be replayed from its seed.
#include <cstdint>
#include <random>

#include "platform/Random.h"

namespace backend {

class Mt19937Random : public eng::Random {
 public:
  explicit Mt19937Random(uint32_t seed) : gen_(seed) {}
  int Range(int minInclusive, int maxExclusive) override;
  float Range(float minInclusive, float maxInclusive) override;
  // Maps one 32-bit draw onto [min, max]: 0 gives min and the largest draw gives max exactly,
  // which std::uniform_real_distribution (half-open) would not.
  static float Scale(uint32_t bits, float minInclusive, float maxInclusive);

 private:
  std::mt19937 gen_;
};

}  // namespace backend
