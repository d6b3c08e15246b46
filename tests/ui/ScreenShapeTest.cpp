// Every screen shape shows the same portrait layout: the view is the largest 1:2 rectangle of
// the screen, centred, with bars in the backdrop's colour; the ninja keeps its proportions and
// its share of the view, and a throw's turn never stretches it.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "backend/headless/OffscreenCanvas.h"
#include "engine/GameObject.h"
#include "engine/SceneRenderer.h"
#include "scene/MainScene.h"
#include "support/SceneFixture.h"
#include "throwing/ThrowObjectController.h"

namespace {

struct Shape {
  int w, h;
  eng::PixelRect view;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class ScreenShape : public test::SceneFixture, public ::testing::WithParamInterface<Shape> {
 protected:
  // The ninja's drawn unit square on screen: width / height and its height's share of the view.
  struct Look {
    float ratio, share;
  };
  Look NinjaLook() const {
    const eng::GameObject* ninja = Find("Ninja");
    const eng::Camera& cam = scene->MainCamera();
    const eng::Vec2 o = cam.WorldToPixel(ninja->TransformPoint({0, 0, 0}).xy());
    const eng::Vec2 x = cam.WorldToPixel(ninja->TransformPoint({1, 0, 0}).xy());
    const eng::Vec2 y = cam.WorldToPixel(ninja->TransformPoint({0, 1, 0}).xy());
    const float dx = std::fabs(x.x - o.x), dy = std::fabs(y.y - o.y);
    return {dx / dy, dy / static_cast<float>(cam.screenHeight)};
  }
};

TEST_P(ScreenShape, KeepsThePortraitViewAndTheNinjasProportions) {
  const Shape s = GetParam();
  Build(s.w, s.h);
  EXPECT_EQ(scene->MainCamera().View(), s.view);
  Frame(1.0f / 120);
  // Half its drawn size in a 1080-pixel-high view of 11.2 units, whatever the pixel count.
  const float share = 0.5f / 11.2f;
  const Look before = NinjaLook();
  EXPECT_NEAR(before.ratio, 1, 1e-4f);
  EXPECT_NEAR(before.share, share, 1e-4f);
  sw::ThrowObjectController::instance->ClickLeft();
  Frame(1.0f / 120);
  EXPECT_NEAR(NinjaLook().ratio, 1, 1e-4f) << "after a left throw";
  sw::ThrowObjectController::instance->ClickRight();
  Frame(1.0f / 120);
  const Look after = NinjaLook();
  EXPECT_NEAR(after.ratio, 1, 1e-4f) << "after a right throw";
  EXPECT_NEAR(after.share, share, 1e-4f);
}

// Presses reach the buttons wherever the view sits on the screen.
TEST_P(ScreenShape, PressesReachTheButtonsInTheView) {
  const Shape s = GetParam();
  Build(s.w, s.h);
  Frame(1.0f / 120);
  Tap("chestButton");
  EXPECT_TRUE(StepUntil([this] { return CollectionAtRest(); }));
}

// Drawn headless, the bars carry the backdrop's colour and the view its own picture.
TEST_P(ScreenShape, BarsShowTheBackdropsColour) {
  const Shape s = GetParam();
  Build(s.w, s.h);
  backend::OffscreenCanvas target(s.w, s.h, log);
  ASSERT_TRUE(target.Ok());
  eng::SceneRenderer renderer(target.canvas(), *scene);
  renderer.Draw(*scene, sw::kLetterboxColor);
  const eng::Color bar = sw::kLetterboxColor;
  auto same = [](eng::Color a, eng::Color b) {
    return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f;
  };
  if (s.view.x > 0) {
    EXPECT_TRUE(same(target.Pixel(s.view.x / 2, s.h / 4), bar));
    EXPECT_TRUE(same(target.Pixel(s.w - 1 - s.view.x / 2, s.h / 2), bar));
  }
  if (s.view.y > 0) {
    EXPECT_TRUE(same(target.Pixel(s.w / 2, s.view.y / 2), bar));
    EXPECT_TRUE(same(target.Pixel(s.w / 2, s.h - 1 - s.view.y / 2), bar));
  }
  // The start button's centre is drawn in the view, not the bar colour.
  eng::Vec2 start;
  ASSERT_TRUE(sw::FindTapTarget(*scene, "startButton", &start));
  EXPECT_FALSE(same(target.Pixel(static_cast<int>(start.x), static_cast<int>(start.y)), bar));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShape,
                         ::testing::Values(Shape{540, 1080, {0, 0, 540, 1080}}, Shape{1080, 2160, {0, 0, 1080, 2160}},
                                           Shape{1280, 720, {460, 0, 360, 720}}, Shape{800, 800, {200, 0, 400, 800}},
                                           Shape{540, 1200, {0, 60, 540, 1080}}));

}  // namespace
