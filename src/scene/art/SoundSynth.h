#pragma once
// The game's sounds, synthesised at start-up as mono float samples at 44.1 kHz.
#include <cstdint>
#include <vector>

namespace sw {

class SoundSynth {
 public:
  // Short crunchy noise bursts; the seed gives each variant its own grain.
  static std::vector<float> BlockBreak(uint32_t seed, float pitch);
  // A soft chord that loops seamlessly (whole cycles of every partial).
  static std::vector<float> AmbientLoop();
  // A falling tone for the end of a run.
  static std::vector<float> LoseTone();
  static std::vector<float> Click();
  // Low thump for a black block.
  static std::vector<float> Thud();
  // Two bright partials, struck like a small bell.
  static std::vector<float> CoinDing();
};

}  // namespace sw
