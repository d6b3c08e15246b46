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
  // A run is about to be laid out: a source that serves play gives each run a sequence of its
  // own from here on, so one run never depends on what earlier runs drew. Others ignore it.
  virtual void BeginRun() {}
};

}  // namespace eng
