#pragma once
// The game's random source. The game never seeds it; whoever builds it decides.

namespace eng {

class Random {
 public:
  virtual ~Random() = default;
  // Uniform whole number, min inclusive, max exclusive; returns min when max <= min.
  virtual int Range(int minInclusive, int maxExclusive) = 0;
  // Uniform float, both ends inclusive.
  virtual float Range(float minInclusive, float maxInclusive) = 0;
};

}  // namespace eng
