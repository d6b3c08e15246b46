// A filled polygon's coverage is found row by row for speed; it must give the same pixels as
// sampling every point against every edge, on convex and concave shapes, whole or cut by the edge.
#include <gtest/gtest.h>

#include <vector>

#include "scene/art/Raster.h"

namespace {

constexpr int kSub = 4;

bool Inside(const std::vector<eng::Vec2>& p, float x, float y) {
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x) in = !in;
  }
  return in;
}

// The plain form: 4 x 4 samples a pixel, a convex shape's pixel with its four corners inside taken whole.
sw::Raster Reference(int w, int h, const std::vector<eng::Vec2>& p, eng::Color c, bool convex) {
  sw::Raster r(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
      if (convex && Inside(p, fx, fy) && Inside(p, fx + 1, fy) && Inside(p, fx, fy + 1) && Inside(p, fx + 1, fy + 1)) {
        r.Blend(x, y, c, 1.0f);
        continue;
      }
      int hits = 0;
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) hits += Inside(p, x + (sx + 0.5f) / kSub, y + (sy + 0.5f) / kSub) ? 1 : 0;
      }
      r.Blend(x, y, c, static_cast<float>(hits) / (kSub * kSub));
    }
  }
  return r;
}

TEST(RasterPolygon, RowCrossingsGiveTheSamePixelsAsSamplingEveryEdge) {
  const struct {
    const char* what;
    std::vector<eng::Vec2> points;
    bool convex;
  } cases[] = {
      {"triangle", {{3.3f, 2.1f}, {28.7f, 9.4f}, {11.2f, 27.9f}}, true},
      {"quad cut by the edge", {{-5.5f, 4.25f}, {20.1f, -3.3f}, {34.6f, 18.8f}, {6.1f, 30.2f}}, true},
      {"arrow (concave)", {{2.5f, 16}, {16.2f, 2.7f}, {16.2f, 10.1f}, {29.4f, 10.1f}, {29.4f, 21.9f}, {16.2f, 21.9f},
                           {16.2f, 29.3f}}, false},
      {"zigzag (concave)", {{1.1f, 1.1f}, {30.6f, 4.4f}, {9.9f, 12.3f}, {30.2f, 19.7f}, {2.2f, 30.4f}}, false},
  };
  const eng::Color c{0.9f, 0.4f, 0.2f, 0.8f};
  for (const auto& k : cases) {
    sw::Raster drawn(32, 32);
    drawn.FillPolygon(k.points, c);
    const sw::Raster want = Reference(32, 32, k.points, c, k.convex);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const eng::Color a = drawn.Get(x, y), b = want.Get(x, y);
        ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) << k.what << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
