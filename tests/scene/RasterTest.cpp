// A filled polygon's coverage is found row by row for speed; it must give the same pixels as
// sampling every point against every edge, on convex and concave shapes, whole or cut by the edge.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Scene.h"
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

// The shapes wait until the pixels are wanted; drawn then, or by the scene ahead of time a few
// at a time, they are the same pixels, and a picture kept until shown is left for its showing.
TEST(RasterLater, ASpriteDrawnLaterHasThePixelsOfOneDrawnAtOnce) {
  // Reading a pixel draws the shapes kept so far: `at` is drawn shape by shape.
  const auto paint = [](sw::Raster& r, bool readEach) {
    const auto step = [&] { if (readEach) r.Get(0, 0); };
    r.VerticalGradient({0.1f, 0.2f, 0.6f, 1}, {0.8f, 0.3f, 0.1f, 0.5f});
    step();
    r.FillStar(20, 20, 15, 6, 5, {1, 0.9f, 0.2f, 0.8f});
    step();
    r.StrokeLine(2, 30, 38, 8, 3, {1, 1, 1, 0.7f});
    step();
    r.FillCircle(30, 30, 6, {0.2f, 1, 0.4f, 0.6f});
  };
  sw::Raster at(40, 40);
  paint(at, true);
  at.Blend(20, 20, {0, 1, 0, 1}, 0.5f);  // a pixel of its own, on top of the shapes before it
  const eng::Sprite now = at.ToSprite("now", 1, 1);
  ASSERT_FALSE(now.drawOnFirstUse);

  sw::Raster kept(40, 40);
  paint(kept, false);
  kept.Blend(20, 20, {0, 1, 0, 1}, 0.5f);
  kept.FillRing(10, 30, 3, 5, {1, 0, 1, 1});
  at.FillRing(10, 30, 3, 5, {1, 0, 1, 1});
  at.Get(0, 0);
  const eng::Sprite nowWithRing = at.ToSprite("now", 1, 1);
  eng::Scene scene{eng::Platform{}, 540, 1080};
  eng::Sprite* later = scene.AddSprite(kept.ToSprite("later", 1, 1));
  eng::Sprite* whenShown = scene.AddSprite(sw::Raster::Lazy("skin", 8, 8, 1, 1, [](sw::Raster& r) { r.FillCircle(4, 4, 3, {1, 0, 0, 1}); }));
  ASSERT_TRUE(later->drawOnFirstUse);
  EXPECT_TRUE(later->pixels.empty());
  EXPECT_TRUE(scene.DrawSprites([] { return false; })) << "no time: it still waits";
  EXPECT_TRUE(later->pixels.empty());
  std::vector<const eng::Sprite*> told;
  EXPECT_FALSE(scene.DrawSprites([] { return true; }, [&](const eng::Sprite& s) { told.push_back(&s); }));
  EXPECT_EQ(told, std::vector<const eng::Sprite*>{later}) << "told of what it drew, and only that";
  EXPECT_EQ(later->pixels, nowWithRing.pixels);
  EXPECT_NE(now.pixels, nowWithRing.pixels);
  EXPECT_TRUE(whenShown->drawOnFirstUse) << "kept until shown";
  whenShown->Realize();
  EXPECT_EQ(whenShown->pixels.size(), 64u);
}

}  // namespace
