#include <ostream>
#include "engine/TweenRunner.h"

#include "EngineFixture.h"
#include "engine/Image.h"

namespace {

using eng::Ease;

class Tweens : public test::SceneTest {
 protected:
  eng::GameObject* o = nullptr;
  void SetUp() override {
    o = scene.CreateObject("o");
    scene.Begin();
  }
};

struct EaseCase {
  Ease ease;
  int quarters;    // elapsed time in quarters of the duration
  float fraction;  // expected fraction of the way
};
// Short, readable test names in CTest.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << "ease" << static_cast<int>(c.ease) << "_q" << c.quarters; }


class EaseCurve : public Tweens, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseCurve, MovesTheChosenFractionOfTheWay) {
  const EaseCase c = GetParam();
  o->SetPosition({2, 3, 0});
  scene.Tweens().MoveX(o, 10, 1.0f, c.ease);
  Step(c.quarters, 0.25f);
  EXPECT_NEAR(o->Position().x, 2 + 8 * c.fraction, 1e-4f);
  EXPECT_FLOAT_EQ(o->Position().y, 3);
}

INSTANTIATE_TEST_SUITE_P(Curves, EaseCurve,
                         ::testing::Values(EaseCase{Ease::Linear, 1, 0.25f}, EaseCase{Ease::Default, 2, 0.5f},
                                           EaseCase{Ease::InOutSine, 1, 0.1464466f}, EaseCase{Ease::InOutSine, 2, 0.5f},
                                           EaseCase{Ease::InOutSine, 3, 0.8535534f}, EaseCase{Ease::OutQuad, 2, 0.75f},
                                           EaseCase{Ease::OutQuad, 4, 1.0f}));

TEST_F(Tweens, ReachesTheExactTargetAtItsDurationAndCompletesOnce) {
  int done = 0;
  o->SetPosition({0.1f, 0.3f, 0});
  scene.Tweens().MoveY(o, 7.7f, 0.5f, Ease::InOutSine, [&] { ++done; });
  Step(29);
  EXPECT_NE(o->Position().y, 7.7f);
  EXPECT_EQ(done, 0);
  Step(1);
  EXPECT_EQ(o->Position().y, 7.7f);
  EXPECT_EQ(o->Position().x, 0.1f);
  EXPECT_EQ(done, 1);
  Step(30);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(scene.Tweens().IsTweening(o));
}

TEST_F(Tweens, ScaleColourAndAlphaReachTheirTargets) {
  auto* img = o->AddComponent<eng::Image>();
  img->color = {1, 0, 0, 1};
  scene.Tweens().Scale(o, {2, 3, 1}, 0.2f);
  scene.Tweens().ColorTo(img, {0, 0, 1, 0.5f}, 0.2f);
  scene.Tweens().AlphaTo(img, 0.25f, 0.4f);
  Step(24);
  EXPECT_EQ(o->LocalScale(), (eng::Vec3{2, 3, 1}));
  EXPECT_EQ(img->color, (eng::Color{0, 0, 1, 0.25f}));
  EXPECT_EQ(scene.Tweens().ActiveCount(), 0);
}

TEST_F(Tweens, CancelEndsWithoutCompleting) {
  int done = 0;
  scene.Tweens().MoveX(o, 10, 1.0f, Ease::Linear, [&] { ++done; });
  scene.Tweens().Scale(o, {2, 2, 2}, 1.0f, Ease::Linear, [&] { ++done; });
  Step(2, 0.25f);
  scene.Tweens().Cancel(o);
  const eng::Vec3 at = o->Position();
  EXPECT_FALSE(scene.Tweens().IsTweening(o));
  Step(8, 0.25f);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(o->Position(), at);
  EXPECT_FLOAT_EQ(at.x, 5);
}

TEST_F(Tweens, CallbackMayStartTheNextTweenWhichAdvancesFromTheNextFrame) {
  std::vector<float> doneAt;
  auto& tweens = scene.Tweens();
  tweens.MoveX(o, 1, 0.25f, Ease::Linear, [&] {
    doneAt.push_back(o->Position().x);
    tweens.MoveX(o, 3, 0.5f, Ease::Linear, [&] { doneAt.push_back(o->Position().x); });
  });
  Step(1, 0.25f);
  EXPECT_EQ(doneAt, (std::vector<float>{1}));
  EXPECT_EQ(o->Position().x, 1);
  Step(1, 0.25f);
  EXPECT_FLOAT_EQ(o->Position().x, 2);
  Step(1, 0.25f);
  EXPECT_EQ(doneAt, (std::vector<float>{1, 3}));
}

TEST_F(Tweens, ZeroDurationCompletesOnTheNextAdvance) {
  int done = 0;
  scene.Tweens().MoveX(o, 4, 0, Ease::Linear, [&] { ++done; });
  EXPECT_EQ(o->Position().x, 0);
  Step(1);
  EXPECT_EQ(o->Position().x, 4);
  EXPECT_EQ(done, 1);
}

}  // namespace
