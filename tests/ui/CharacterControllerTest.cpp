#include "ui/CharacterController.h"

#include <gtest/gtest.h>

#include "core/Save.h"
#include "engine/SpriteRenderer.h"
#include "support/SceneFixture.h"

namespace {

using sw::CharacterController;

class Character : public test::SceneFixture {
 protected:
  void LaunchWithBest(float best) {
    sw::Save save;
    save.bestScore = best;
    prefs.SetString("SV", save.ToJson());
    Build();
  }
  // Every part shows the alternative sprite, or every part shows another one.
  bool WearsAlternative() const {
    const CharacterController& c = *CharacterController::instance;
    const eng::SpriteRenderer* parts[] = {c.headSr, c.bodySr, c.leftHandSr, c.rightHandSr, c.leftFootSr, c.rightFootSr};
    const eng::Sprite* looks[] = {c.head, c.body, c.leftHand, c.rightHand, c.leftFoot, c.rightFoot};
    int worn = 0;
    for (int i = 0; i < 6; ++i) {
      EXPECT_NE(parts[i], nullptr);
      EXPECT_NE(looks[i], nullptr);
      if (parts[i] != nullptr && parts[i]->sprite == looks[i]) ++worn;
    }
    EXPECT_TRUE(worn == 0 || worn == 6) << worn;
    return worn == 6;
  }
};

// The best score shown is rounded up: 1500.4 shows 1501, which passes 1500.
TEST_F(Character, TheAlternativeLookComesAboveABestOf1500AndStaysAtEveryLaterLaunch) {
  struct Case {
    float best;
    bool unlocked;
  };
  for (const Case c : {Case{1500.0f, false}, Case{1500.4f, true}, Case{1501.0f, true}}) {
    SCOPED_TRACE(c.best);
    prefs = backend::MemoryPrefsStore{};
    LaunchWithBest(c.best);
    EXPECT_EQ(prefs.HasKey("Skin"), c.unlocked);
    if (c.unlocked) {
      EXPECT_EQ(prefs.GetString("Skin"), "0");
    }
    EXPECT_EQ(WearsAlternative(), c.unlocked);
    LaunchWithBest(0);  // a later launch: the key alone keeps the look
    EXPECT_EQ(WearsAlternative(), c.unlocked);
  }
}

}  // namespace
