#include "backend/local/PortableRandom.h"

#include <algorithm>

namespace backend {

uint64_t PortableRandom::Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// PCG32's own seeding: the stream picks the increment, which must be odd.
void PortableRandom::Reseed(uint64_t seed, uint64_t stream) {
  state_ = 0;
  inc_ = (Mix(stream) << 1) | 1u;
  NextWord();
  state_ += Mix(seed);
  NextWord();
  draws_ = 0;
}

uint32_t PortableRandom::NextWord() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ull + inc_;
  ++draws_;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// Lemire's nearly divisionless method: unbiased, and the same on every platform.
uint32_t PortableRandom::Below(uint32_t n) {
  if (n == 0) return 0;
  uint64_t m = static_cast<uint64_t>(NextWord()) * n;
  auto low = static_cast<uint32_t>(m);
  if (low < n) {
    const uint32_t threshold = (0u - n) % n;
    while (low < threshold) {
      m = static_cast<uint64_t>(NextWord()) * n;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<uint32_t>(m >> 32);
}

int PortableRandom::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + Below(span));
}

float PortableRandom::Range(float minInclusive, float maxInclusive) {
  return Scale(NextWord(), minInclusive, maxInclusive);
}

// 24 bits fit a float's mantissa exactly, and one IEEE division, product and sum round the
// same everywhere (contraction is off in every build).
float PortableRandom::Scale(uint32_t word, float minInclusive, float maxInclusive) {
  constexpr float kTop = 16777215.0f;  // 2^24 - 1
  const float t = static_cast<float>(word >> 8) / kTop;
  const float v = minInclusive + (maxInclusive - minInclusive) * t;
  // Rounding could step just outside the range.
  const float lo = std::min(minInclusive, maxInclusive);
  const float hi = std::max(minInclusive, maxInclusive);
  return std::clamp(v, lo, hi);
}

uint64_t RunRandom::SeedOfRun(uint64_t sessionSeed, int run) {
  return Mix(Mix(sessionSeed) ^ (static_cast<uint64_t>(run) * 0xD1B54A32D192ED03ull));
}

void RunRandom::BeginRun() {
  if (beforeRun) beforeRun();
  ++run_;
  runSeed_ = hasNext_ ? next_ : SeedOfRun(session_, run_);
  hasNext_ = false;
  Reseed(runSeed_, 1);
}

}  // namespace backend
