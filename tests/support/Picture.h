#pragma once
// Reading drawn frames as a viewer sees them: relative luminance of sRGB colours, and the
// colour-vision simulation of Machado, Oliveira and Fernandes (2009, severity 1) applied in
// linear light.
#include <algorithm>
#include <array>
#include <cmath>

#include "backend/headless/OffscreenCanvas.h"

namespace test {

inline float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

struct LinearRgb {
  float r, g, b;
};

inline LinearRgb ToLinear(eng::Color c) { return {Linear(c.r), Linear(c.g), Linear(c.b)}; }

inline float Luminance(LinearRgb c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Mean relative luminance of a size x size square (3 x 3 samples).
inline float CellLuminance(const backend::OffscreenCanvas& target, int x0, int y0, int size) {
  float sum = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) sum += Luminance(ToLinear(target.Pixel(x0 + size * (2 * i + 1) / 6, y0 + size * (2 * j + 1) / 6)));
  return sum / 9;
}

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
using Matrix = std::array<float, 9>;

inline Matrix SimulationOf(Vision v) {
  switch (v) {
    case Vision::Protanopia:
      return {0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f, -0.048116f, 1.051998f};
    case Vision::Deuteranopia:
      return {0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f, 0.042940f, 0.968881f};
    case Vision::Tritanopia:
      return {1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f, 0.691367f, 0.303900f};
    case Vision::Normal:
      break;
  }
  return {1, 0, 0, 0, 1, 0, 0, 0, 1};
}

inline LinearRgb Simulate(Vision v, LinearRgb c) {
  const Matrix m = SimulationOf(v);
  auto clamp = [](float x) { return std::clamp(x, 0.0f, 1.0f); };
  return {clamp(m[0] * c.r + m[1] * c.g + m[2] * c.b), clamp(m[3] * c.r + m[4] * c.g + m[5] * c.b),
          clamp(m[6] * c.r + m[7] * c.g + m[8] * c.b)};
}

}  // namespace test
