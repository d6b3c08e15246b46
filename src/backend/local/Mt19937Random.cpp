/*
 * Draws from one generator for both kinds of range, so the order of calls decides the numbers a
 * seed gives.
 */
#include "backend/local/Mt19937Random.h"

#include <algorithm>
#include <limits>

namespace backend {

int Mt19937Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, hence the - 1: Range(0, 3) gives 0, 1 or 2. An empty
  // range returned above without a draw.
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(gen_);
}

float Mt19937Random::Range(float minInclusive, float maxInclusive) {
  return Scale(static_cast<uint32_t>(gen_()), minInclusive, maxInclusive);
}

float Mt19937Random::Scale(uint32_t bits, float minInclusive, float maxInclusive) {
  const double t = static_cast<double>(bits) / static_cast<double>(std::numeric_limits<uint32_t>::max());
  const double v = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t;
  // Rounding to float could step just outside the range.
  const float lo = std::min(minInclusive, maxInclusive);
  // The bounds may come reversed, and std::clamp needs lo <= hi.
  const float hi = std::max(minInclusive, maxInclusive);
  return std::clamp(static_cast<float>(v), lo, hi);
}

}  // namespace backend
