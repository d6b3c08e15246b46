// The synthesised sounds as a speaker plays them: the black block's thud keeps most of its
// energy above 200 Hz (small speakers give nothing below) while staying low and short; the
// throw's whoosh is short and airy.
#include "scene/art/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kRate = 44100;
constexpr double kPi = 3.14159265358979;

double Energy(const std::vector<float>& s) {
  double e = 0;
  for (float v : s) e += static_cast<double>(v) * v;
  return e;
}

// Second-order Butterworth filter (RBJ biquad), high- or low-pass at `hz`.
std::vector<float> Filter(const std::vector<float>& in, double hz, bool high) {
  const double w = 2 * kPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / std::sqrt(2.0);
  const double b1 = high ? -(1 + c) : 1 - c, b0 = high ? (1 + c) / 2 : (1 - c) / 2, b2 = b0;
  const double a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
  std::vector<float> out(in.size());
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const double x = in[i];
    const double y = (b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    out[i] = static_cast<float>(y);
  }
  return out;
}

double ShareAbove(const std::vector<float>& s, double hz) { return Energy(Filter(s, hz, true)) / Energy(s); }

TEST(SoundSynth, TheThudIsHeardOnSmallSpeakersAndStaysAThud) {
  const std::vector<float> thud = sw::SoundSynth::Thud();
  EXPECT_GT(ShareAbove(thud, 200), 0.5);
  EXPECT_LT(ShareAbove(thud, 2000), 0.15) << "a knock, not a click";
  const std::vector<float> first(thud.begin(), thud.begin() + static_cast<long>(0.1 * kRate));
  EXPECT_GT(Energy(first) / Energy(thud), 0.85) << "over within a tenth of a second";
}

TEST(SoundSynth, TheWhooshIsShortAndAiry) {
  const std::vector<float> whoosh = sw::SoundSynth::Whoosh();
  EXPECT_LT(static_cast<double>(whoosh.size()) / kRate, 0.25);
  EXPECT_GT(Energy(whoosh), 0);
  EXPECT_GT(ShareAbove(whoosh, 500), 0.7);
  EXPECT_LT(std::fabs(whoosh.front()) + std::fabs(whoosh.back()), 0.02f) << "starts and ends without a click";
}

TEST(SoundSynth, EverySoundStaysWithinFullScale) {
  for (const auto& s : {sw::SoundSynth::Thud(), sw::SoundSynth::Whoosh(), sw::SoundSynth::Sink()}) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.0f);
  }
}

}  // namespace
