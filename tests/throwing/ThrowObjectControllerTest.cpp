/*
 * Changes the stars' skin and tail through the launcher, then checks the pooled stars and the
 * recorded choice. Ownership comes from the loot box controller's flags, while the accepted choice
 * is read back from the core's indices and the JSON stored under "SV". Begin() has to run first,
 * because it fills in the launcher pointer that every case uses.
 */
#include <cmath>

#include "engine/SpriteRenderer.h"
#include "engine/TrailRenderer.h"
#include "throwing/ThrowSceneFixture.h"
#include "ui/LootBoxController.h"
#include "ui/TailController.h"

namespace test {
namespace {

class Skins : public ThrowSceneTest {
 protected:
  // Sets the flags directly; the refusal test counts preference writes across this call, so it
  // must store nothing.
  void OwnAll() {
    sw::LootBoxController::instance->isActiveSprite.fill(true);
    sw::LootBoxController::instance->isActiveTail.fill(true);
  }
  float TiltOf(const sw::ThrowObject* star) const { return star->spriteRendererTransform->LocalEulerAngles().z; }
};

TEST_F(Skins, SkinsOneAndEightStandTiltedAndTheOthersSpinAgain) {
  Begin();
  OwnAll();
  launcher->ClickRight();  // a star in flight takes the skin too
  struct Case {
    int index;
    bool stands;
  };
  // Skin 3 between the standing ones makes isRotate switch both ways, and 0 comes last so the star
  // is left spinning for the check below.
  for (const Case c : {Case{1, true}, Case{3, false}, Case{8, true}, Case{0, false}}) {
    ASSERT_TRUE(launcher->ActiveSpriteAtIndex(c.index)) << c.index;
    // A spinning star would turn 10 * 150 / 64, about 23 degrees, in this frame, so a tilt still
    // at 12 proves it stands.
    Step(1);
    for (const sw::ThrowObject* star : launcher->throwOBJ) {
      EXPECT_EQ(star->spriteRenderer->sprite, launcher->sprite[static_cast<std::size_t>(c.index)]) << c.index;
      EXPECT_EQ(star->isRotate, !c.stands) << c.index;
      if (c.stands) {
        EXPECT_NEAR(TiltOf(star), 12.0f, 1e-3f) << c.index;
      }
    }
    EXPECT_EQ(core->indexSprite, c.index);
  }
  const sw::ThrowObject* flying = LastThrown();
  ASSERT_NE(flying, nullptr);
  const float before = TiltOf(flying);
  Step(1);
  // If the angle wraps at 360, the difference reads about 337 instead of 23 and still passes.
  EXPECT_GT(std::fabs(TiltOf(flying) - before), 1.0f);
}

TEST_F(Skins, ATailGoesOnEveryStarsTrailAndIsStored) {
  Begin();
  OwnAll();
  ASSERT_TRUE(launcher->ActiveTailAtIndex(4));
  const eng::Color head = sw::TailController::instance->tailGradients[4].Evaluate(0);
  for (const sw::ThrowObject* star : launcher->throwOBJ) {
    auto* trail = star->gameObject()->GetComponentInChildren<eng::TrailRenderer>(true);
    EXPECT_EQ(trail->colorGradient.Evaluate(0), head);
  }
  EXPECT_EQ(core->indexTail, 4);
  EXPECT_NE(prefs.GetString("SV").find("\"indexTail\":4"), std::string::npos);
}

// A stored record can hold any number; neither an unowned skin nor one outside 0..8 changes
// the stars or the record.
TEST_F(Skins, UnownedAndOutOfRangeSkinsAreRefused) {
  Begin();
  const eng::Sprite* before = launcher->throwOBJ[0]->spriteRenderer->sprite;
  const std::string stored = prefs.GetString("SV");
  // Counted after Begin(), so writes made during start-up don't matter.
  const int writes = prefs.Writes();
  for (int index : {3, -1, 9, 100}) {
    EXPECT_FALSE(launcher->ActiveSpriteAtIndex(index)) << index;
    EXPECT_FALSE(launcher->ActiveTailAtIndex(index)) << index;
  }
  // With everything owned, only the range check is left to refuse -1 and 9.
  OwnAll();
  for (int index : {-1, 9}) {
    EXPECT_FALSE(launcher->ActiveSpriteAtIndex(index)) << index;
    EXPECT_FALSE(launcher->ActiveTailAtIndex(index)) << index;
  }
  EXPECT_EQ(launcher->throwOBJ[0]->spriteRenderer->sprite, before);
  EXPECT_EQ(core->indexSprite, 0);
  EXPECT_EQ(prefs.Writes(), writes);
  EXPECT_EQ(prefs.GetString("SV"), stored);
}

TEST_F(Skins, AStoredUnownedOrOutOfRangeChoiceIsIgnoredAtStart) {
  for (int index : {5, 42}) {
    // GoogleTest has already run SetUp once; each round needs a fresh scene that has not begun,
    // with the record stored before Begin().
    TearDown();
    SetUp();
    sw::Save save;
    save.indexSprite = index;
    // Only skin 0 is owned, so 5 is in range but unowned and 42 is out of range.
    save.isActiveSprite[0] = save.isActiveTail[0] = true;
    prefs.SetString("SV", save.ToJson());
    Begin();
    EXPECT_EQ(launcher->throwOBJ[0]->spriteRenderer->sprite, launcher->sprite[0]) << index;
  }
}

}  // namespace
}  // namespace test
