#include <ostream>
#include <cmath>
#include <string>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "field/BlackBlock.h"
#include "field/ColorBlocks.h"
#include "throwing/ThrowSceneFixture.h"
#include "ui/UIController.h"

namespace test {
namespace {

using sw::TypeBlock;

struct HitCase {
  const char* name;
  bool black;
  TypeBlock type;
  int score, white, gold, immun, debuff, coins;
  bool shield, debuffOn;
  int breakSounds, coinSounds, blackSounds, livesLost;
};
// Short, readable test names in CTest.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }


const HitCase kHits[] = {
    {"white", false, TypeBlock::WhiteBlock, 8, 1, 0, 0, 0, 0, false, false, 1, 0, 0, 0},
    {"gold", false, TypeBlock::GoldBlock, 8, 0, 1, 0, 0, 1, false, false, 1, 1, 0, 0},
    {"immun", false, TypeBlock::ImmunBlock, 8, 0, 0, 1, 0, 0, true, false, 1, 0, 0, 0},
    {"debuff", false, TypeBlock::DebuffBlock, 8, 0, 0, 0, 1, 0, false, true, 1, 0, 0, 0},
    {"black", true, TypeBlock::WhiteBlock, 0, 0, 0, 0, 0, 0, false, false, 0, 0, 1, 1},
};

class HitRules : public ThrowSceneTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitRules, OneHitAppliesItsKindsEffectAndReturnsTheStar) {
  const HitCase& c = GetParam();
  Begin();
  core->isStartGame = true;  // a run without the start shield
  const int money = core->money;
  const eng::Vec2 at{1.5f, SpawnAt().y + 0.3f};
  sw::ColorBlocks* colour = nullptr;
  sw::BlackBlock* black = nullptr;
  if (c.black) {
    black = AddBlock<sw::BlackBlock>("BlackBlock", at);
    black->gameObject()->AddComponent<eng::Animation>();
    black->Awake();
  } else {
    colour = AddBlock<sw::ColorBlocks>("ColorBlock", at);
    colour->type = c.type;
  }
  launcher->ClickRight();
  Step(20);

  EXPECT_EQ(Flying(), 0);
  EXPECT_EQ(core->score, static_cast<float>(c.score));
  EXPECT_EQ(core->breakWhiteBlock, c.white);
  EXPECT_EQ(core->breakGoldBlock, c.gold);
  EXPECT_EQ(core->breakImmunBlock, c.immun);
  EXPECT_EQ(core->breakDebuffBlock, c.debuff);
  EXPECT_EQ(core->money - money, c.coins);
  EXPECT_EQ(fx->isActiveCourDebuff, c.debuffOn);
  EXPECT_EQ(Plays("breakSound0") + Plays("breakSound1"), c.breakSounds);
  EXPECT_EQ(Plays("coinSound"), c.coinSounds);
  EXPECT_EQ(Plays("blackBlockSound"), c.blackSounds);
  EXPECT_EQ(3 - core->lives, c.livesLost);
  if (colour != nullptr) {
    EXPECT_TRUE(colour->isBreakBlock);
    EXPECT_FALSE(colour->BoxCollider()->Enabled());
  } else {
    EXPECT_EQ(black->anim->CurrentClip(), "TakeDamage");
  }
  // A lost life also starts the 3-second shield; only the immunity block's 6 s one is left on.
  if (c.shield) {
    StepSeconds(5.5);
    EXPECT_TRUE(core->isImmun);
    StepSeconds(1);
    EXPECT_FALSE(core->isImmun);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HitRules, ::testing::ValuesIn(kHits),
                         [](const auto& param) { return std::string(param.param.name); });

// A star still flying when the run ends goes back to its pool without effect: it must not
// score, count, shield or pay into the next run or over the menu.
std::string KindName(TypeBlock type) {
  static const char* const kNames[] = {"immun", "debuff", "gold", "white"};
  return kNames[static_cast<int>(type)];
}

class LateStar : public ThrowSceneTest, public ::testing::WithParamInterface<TypeBlock> {};

TEST_P(LateStar, LeavesTheNextRunsScoreAndCountersAtZero) {
  Begin();
  core->isStartGame = true;
  const int money = core->money;
  AddBlock<sw::ColorBlocks>("ColorBlock", {2.5f, SpawnAt().y + 0.8f})->type = GetParam();
  launcher->ClickRight();
  Step(2);
  ASSERT_EQ(Flying(), 1);
  core->LoseGame();
  EXPECT_EQ(Flying(), 0);
  Step(40);
  EXPECT_EQ(core->score, 0.0f);
  EXPECT_EQ(core->breakWhiteBlock + core->breakGoldBlock + core->breakImmunBlock + core->breakDebuffBlock, 0);
  EXPECT_EQ(core->money, money);
  EXPECT_FALSE(fx->isActiveCourImmun);
  EXPECT_FALSE(fx->isActiveCourDebuff);
  EXPECT_EQ(Plays("breakSound0") + Plays("breakSound1"), 0);
  // The pool is whole again: ten presses launch ten stars.
  for (int i = 0; i < 10; ++i) launcher->ClickLeft();
  EXPECT_EQ(Flying(), 10);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LateStar,
                         ::testing::Values(TypeBlock::WhiteBlock, TypeBlock::GoldBlock, TypeBlock::ImmunBlock,
                                           TypeBlock::DebuffBlock),
                         [](const auto& param) { return KindName(param.param); });

TEST_F(ThrowSceneTest, BlackBlockUnderShieldCostsNoLifeButStillPlaysAndReturns) {
  Begin();
  core->isStartGame = true;
  core->isImmun = true;
  auto* black = AddBlock<sw::BlackBlock>("BlackBlock", {-1.5f, SpawnAt().y + 0.3f});
  black->gameObject()->AddComponent<eng::Animation>();
  black->Awake();
  launcher->ClickLeft();
  Step(20);
  EXPECT_EQ(core->lives, 3);
  EXPECT_EQ(Plays("blackBlockSound"), 1);
  EXPECT_EQ(black->anim->PlayCount(), 1);
  EXPECT_EQ(Flying(), 0);
}

TEST_F(ThrowSceneTest, ColliderOfAnotherTagStopsTheStarWithoutEffect) {
  Begin();
  AddBlock<sw::ColorBlocks>("Untagged", {1.5f, SpawnAt().y + 0.3f});
  launcher->ClickRight();
  Step(20);
  EXPECT_EQ(Flying(), 0);
  EXPECT_EQ(core->score, 0);
  EXPECT_EQ(Plays("breakSound0") + Plays("breakSound1"), 0);
}

class StarFlight : public ThrowSceneTest {
 public:
  // The frame's positions: `before` is where the star stood after its last full frame.
  struct Outcome {
    float before;
    float step;
  };
  Outcome Throw(bool right) {
    if (right) launcher->ClickRight(); else launcher->ClickLeft();
    sw::ThrowObject* star = LastThrown();
    const float step = kDt * star->speed * 2.45f;
    float last = star->gameObject()->Position().x;
    for (int i = 0; i < 400 && star->gameObject()->ActiveSelf(); ++i) {
      last = star->gameObject()->Position().x;
      Step(1);
    }
    return {last, step};
  }
};

TEST_F(StarFlight, AStarThatMeetsNothingReturnsOneUnitPastTheEdge) {
  Begin();
  const float edge = std::fabs(scene->MainCamera().ScreenToWorldPoint({0, 0, 0}).x) + 1;
  for (bool right : {true, false}) {
    const Outcome o = Throw(right);
    const float sign = right ? 1.0f : -1.0f;
    // Not yet past the limit after the previous frame; past it after the returning frame.
    EXPECT_LT(std::fabs(o.before), edge) << right;
    EXPECT_GE(std::fabs(o.before + sign * o.step), edge - 1e-4f) << right;
    EXPECT_EQ(Flying(), 0);
  }
}

// Right: the ray looks one step ahead, so the hit comes the frame before the centre would
// reach the near edge. Left: the ray looks back, so the hit comes once the centre has reached it.
TEST_F(StarFlight, LeftAndRightHitsComeAtTheirFrames) {
  Begin();
  core->isStartGame = true;
  const float y = SpawnAt().y;
  AddBlock<sw::ColorBlocks>("ColorBlock", {2.0f, y + 0.3f});   // near edge x = 1.5
  AddBlock<sw::ColorBlocks>("ColorBlock", {-2.0f, y + 0.3f});  // near edge x = -1.5
  const Outcome r = Throw(true);
  const float rightAtHit = r.before + r.step;
  EXPECT_LT(rightAtHit, 1.5f);
  EXPECT_GE(rightAtHit + r.step, 1.5f);
  const Outcome l = Throw(false);
  const float leftAtHit = l.before - l.step;
  EXPECT_LE(leftAtHit, -1.5f);
  EXPECT_GT(l.before, -1.5f);
  EXPECT_EQ(core->score, 16);
}

TEST_F(ThrowSceneTest, EleventhPressLaunchesNothingButStillTurnsThrowsStartsAndHidesTheHint) {
  sw::UIController ui;  // never woken: only its hint reference is read
  eng::GameObject* hint = scene->CreateObject("tutorial");
  ui.tutorial = hint;
  Begin();
  sw::UIController::instance = &ui;
  for (int i = 0; i < 10; ++i) launcher->ClickRight();
  EXPECT_EQ(Flying(), 10);
  EXPECT_TRUE(core->isStartGame);
  hint->SetActive(true);
  core->isStartGame = false;
  launcher->ClickLeft();
  EXPECT_EQ(Flying(), 10);
  EXPECT_EQ(launcher->character->LocalScale().x, -0.65f);
  EXPECT_EQ(launcher->character->LocalScale().z, 1.0f);
  EXPECT_EQ(launcher->characterAnimator->TriggerCount("Throw"), 11);
  EXPECT_TRUE(core->isStartGame);
  EXPECT_FALSE(hint->ActiveSelf());
  launcher->ClickRight();
  EXPECT_EQ(launcher->character->LocalScale().x, 0.65f);
  sw::UIController::instance = nullptr;
}

// speed x 150 degrees a second: clockwise on screen for a right throw, mirrored for a left one.
TEST_F(ThrowSceneTest, StarsSpinAtSpeedTimes150ClockwiseToTheRight) {
  Begin();
  const struct {
    bool right;
    float turnSign;  // +1 counter-clockwise on screen
  } cases[] = {{true, -1}, {false, 1}};
  for (const auto& c : cases) {
    if (c.right) launcher->ClickRight(); else launcher->ClickLeft();
    sw::ThrowObject* star = LastThrown();
    ASSERT_TRUE(star->isRotate);
    const eng::Vec3 a = star->spriteRendererTransform->Right();
    Step(1);
    const eng::Vec3 b = star->spriteRendererTransform->Right();
    const float turned = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) / eng::kDeg2Rad;
    EXPECT_NEAR(turned, c.turnSign * star->speed * kDt * 150, 1e-3f) << c.right;
    Step(400);
  }
}

}  // namespace
}  // namespace test
