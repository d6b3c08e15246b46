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
  // A dull knock for a black block: a falling body from 370 Hz with a partial and a knock of
  // filtered noise above it, so small speakers, which give nothing below 200 Hz, still carry it.
  static std::vector<float> Thud();
  // A short airy sweep of filtered noise for a throw.
  static std::vector<float> Whoosh();
  // A sinking two-note buzz for a block that slips past the spikes and costs a life.
  static std::vector<float> Sink();
  // Two bright partials, struck like a small bell.
  static std::vector<float> CoinDing();
};

}  // namespace sw
