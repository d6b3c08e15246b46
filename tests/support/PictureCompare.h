#pragma once
// Pictures compared whole: every channel of every pixel within a stated tolerance, except the
// pixels a test declares free (an edge whose coverage rule is the renderer's own). A failure
// says how many pixels differ and shows the worst one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <vector>

namespace test {

// Packed RGB, 3 bytes a pixel, rows top to bottom: what Canvas::ReadPixels gives.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  // A picture of one colour per pixel, as colourAt(x, y) = 0xRRGGBB says.
  static Picture Painted(int width, int height, const std::function<uint32_t(int x, int y)>& colourAt) {
    Picture p{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const uint32_t c = colourAt(x, y);
        uint8_t* px = &p.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        px[0] = static_cast<uint8_t>(c >> 16);
        px[1] = static_cast<uint8_t>(c >> 8);
        px[2] = static_cast<uint8_t>(c);
      }
    }
    return p;
  }
};

using FreePixel = std::function<bool(int x, int y)>;

inline ::testing::AssertionResult PicturesMatch(const Picture& got, const Picture& want, int tolerance,
                                                const FreePixel& free = nullptr) {
  if (got.width != want.width || got.height != want.height || got.rgb.size() != want.rgb.size()) {
    return ::testing::AssertionFailure() << "sizes differ: " << got.width << "x" << got.height << " against "
                                         << want.width << "x" << want.height;
  }
  int differing = 0, worst = -1, worstX = 0, worstY = 0;
  for (int y = 0; y < got.height; ++y) {
    for (int x = 0; x < got.width; ++x) {
      if (free && free(x, y)) continue;
      const std::size_t at = (static_cast<std::size_t>(y) * got.width + x) * 3;
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(got.rgb[at + c]) - int(want.rgb[at + c])));
      if (d <= tolerance) continue;
      ++differing;
      if (d > worst) {
        worst = d;
        worstX = x;
        worstY = y;
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  const std::size_t at = (static_cast<std::size_t>(worstY) * got.width + worstX) * 3;
  std::ostringstream what;
  what << differing << " pixels differ by more than " << tolerance << "; worst at (" << worstX << ", " << worstY
       << "): " << int(got.rgb[at]) << "," << int(got.rgb[at + 1]) << "," << int(got.rgb[at + 2]) << " against "
       << int(want.rgb[at]) << "," << int(want.rgb[at + 1]) << "," << int(want.rgb[at + 2]);
  return ::testing::AssertionFailure() << what.str();
}

}  // namespace test
