/*
 * Checks what opening a chest changes: coins, owned skins, the stored save, the reported progress
 * and the pictures on screen. The first fixture reads the save back from the prefs and filters the
 * recorded game-service calls; its tests cover the state right after a scene is built. The second
 * builds on it and runs each chest test once per row of a table of member pointers, so both chests
 * must behave alike. Its tests set the coins, call the opening method directly and compare the
 * live state with the stored one.
 */
#include "ui/LootBoxController.h"

#include <gtest/gtest.h>

#include <array>

#include <string>
#include <vector>

#include "core/GameCore.h"
#include "core/Save.h"
#include "engine/Animator.h"
#include "engine/Image.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "services/GPGSIds.h"
#include "throwing/ThrowObject.h"
#include "throwing/ThrowObjectController.h"
#include "ui/MenuSceneFixture.h"
#include "ui/TailController.h"
#include "ui/UIController.h"

namespace {

using sw::GameCore;
using sw::LootBoxController;
using sw::UIController;

const eng::Color kWhite{1, 1, 1, 1};

class Collection : public test::MenuScene {
 protected:
  // Dereferences the parsed save unchecked, so a readable save must already be under "SV" when
  // this is called.
  sw::Save Stored() const { return *sw::Save::FromJson(prefs.GetString("SV")); }
  // Keeps the order of the reports, so a test comparing the list checks their sequence and number
  // as well as their ids.
  std::vector<std::string> Progress() const {
    std::vector<std::string> ids;
    for (const auto& c : GameScene::games.calls)
      if (c.name == "ReportProgress") ids.push_back(c.id);
    return ids;
  }
};

TEST_F(Collection, FirstLaunchStoresSkinZeroOwnedAndWhitensItTwoFrameEndsAfterStart) {
  Build();
  const sw::Save stored = Stored();
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(stored.isActiveSprite[i], i == 0) << i;
    EXPECT_EQ(stored.isActiveTail[i], i == 0) << i;
  }
  const UIController& ui = *UIController::instance;
  // Skin 1 is not owned on a first launch, so its picture gives the locked colour. If that were
  // white already, the comparisons below would prove nothing.
  const eng::Color locked = ui.spriteImages[1]->color;
  ASSERT_NE(locked, kWhite);
  EXPECT_EQ(ui.spriteImages[0]->color, locked);
  // After one frame skin 0 must still look locked; the second frame whitens it.
  Frame();
  EXPECT_EQ(ui.spriteImages[0]->color, locked);
  Frame();
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(ui.spriteImages[i]->color, i == 0 ? kWhite : locked) << i;
    EXPECT_EQ(ui.tailImages[i]->color, i == 0 ? kWhite : locked) << i;
  }
}

TEST_F(Collection, AStoredSkinNotOwnedIsIgnoredAtSceneStart) {
  sw::Save save;
  save.indexSprite = 4;
  // Stored before Build, because the launcher takes its skin while the scene starts.
  prefs.SetString("SV", save.ToJson());
  Build();
  const sw::ThrowObjectController& launcher = *sw::ThrowObjectController::instance;
  // An empty list would let the loop below pass without checking a single star.
  ASSERT_FALSE(launcher.throwOBJ.empty());
  for (const sw::ThrowObject* star : launcher.throwOBJ) EXPECT_EQ(star->spriteRenderer->sprite, launcher.sprite[0]);
}

// The star chest and the tail chest run the same steps on their own kind.
struct Kind {
  const char* name;
  void (UIController::*open)();
  // Pointers to members rather than to objects: the table is filled before any test has built a
  // scene, and each test applies them to its own instances.
  std::array<bool, 9> LootBoxController::*owned;
  std::array<bool, 9> sw::Save::*stored;
  const char* firstChest;
  const char* allOwned;
  std::vector<eng::Image*> UIController::*images;
  eng::SpriteRenderer* UIController::*drop;
  eng::Animator* UIController::*animator;
  // Picks the sprite list in SkinSprite, since the two kinds keep theirs in different controllers.
  bool tails;
};

const Kind kKinds[] = {
    {"stars", &UIController::OpenSpriteCase, &LootBoxController::isActiveSprite, &sw::Save::isActiveSprite,
     sw::GPGSIds::achievement_open_first_shuriken_chest, sw::GPGSIds::achievement_unlock_all_shurikens,
     &UIController::spriteImages, &UIController::spriteDropThrowObject, &UIController::chestAnimator, false},
    {"tails", &UIController::OpenTailCase, &LootBoxController::isActiveTail, &sw::Save::isActiveTail,
     sw::GPGSIds::achievement_open_first_tail_chest, sw::GPGSIds::achievement_unlock_all_tails, &UIController::tailImages,
     &UIController::spriteDropTail, &UIController::chest2Animator, true},
};

class ChestOpening : public Collection, public ::testing::WithParamInterface<Kind> {
 protected:
  void SetUp() override {
    Build();
    Run(0.1);
    // Drops the calls recorded during the start, so Progress tells what the test's own openings
    // reported.
    GameScene::games.calls.clear();
  }
  UIController& Ui() const { return *UIController::instance; }
  std::array<bool, 9>& Owned() const { return LootBoxController::instance->*(GetParam().owned); }
  // Replaces the coins instead of adding to them, so a second opening in the same test starts from
  // exactly this amount.
  void Open(int coins) {
    GameCore::instance->money = coins;
    (Ui().*(GetParam().open))();
  }
  int Triggers() const { return (Ui().*(GetParam().animator))->TriggerCount("Open"); }
  const eng::Sprite* Dropped() const { return (Ui().*(GetParam().drop))->sprite; }
  const eng::Sprite* SkinSprite(int i) const {
    const auto& sprites = GetParam().tails ? sw::TailController::instance->tailSprite : sw::ThrowObjectController::instance->sprite;
    return sprites[static_cast<std::size_t>(i)];
  }
  // Includes last itself, and sets the live flags alone: the stored save and the pictures are not
  // touched here.
  void OwnUpTo(int last) {
    for (int i = 0; i <= last; ++i) Owned()[static_cast<std::size_t>(i)] = true;
  }
};

TEST_P(ChestOpening, BelowThePriceNothingAtAllHappens) {
  // Queued so that a draw would show: the number must still be pending after the refused opening.
  random.PushInt(0);
  const std::string before = prefs.GetString("SV");
  Open(49);
  EXPECT_EQ(random.PendingInts(), 1u);  // no draw
  EXPECT_TRUE(Progress().empty());
  EXPECT_EQ(GameCore::instance->money, 49);
  EXPECT_EQ(Owned(), (std::array<bool, 9>{true}));
  EXPECT_EQ(prefs.GetString("SV"), before);
  EXPECT_EQ(Triggers(), 0);
}

TEST_P(ChestOpening, AtExactlyThePriceASkinIsWonShownAndStored) {
  random.PushInt(2);  // the third of the unowned 1..8
  Open(50);
  // Index 2 in the unowned list 1, 2, 3, ... is skin 3; the flags not written out are false.
  EXPECT_EQ(Owned(), (std::array<bool, 9>{true, false, false, true}));
  EXPECT_EQ(GameCore::instance->money, 0);
  EXPECT_EQ(Ui().moneyTextLootBoxMenu->text, "0");
  EXPECT_EQ(Progress(), std::vector<std::string>{GetParam().firstChest});
  EXPECT_EQ(Dropped(), SkinSprite(3));
  EXPECT_EQ(Triggers(), 1);
  const sw::Save stored = Stored();
  EXPECT_EQ(stored.*(GetParam().stored), Owned());
  EXPECT_EQ(stored.money, 0);
  eng::Image* image = (Ui().*(GetParam().images))[3];
  // Skin 4 is still locked, so it supplies the colour the fade of skin 3 began from. With a locked
  // red of 0.2, for example, halfway to 1 is 0.6.
  const float locked = (Ui().*(GetParam().images))[4]->color.r;
  Run(1.0);  // halfway through the 2-second whitening
  EXPECT_NEAR(image->color.r, 0.5f * (locked + 1), 0.02f);
  Run(1.0);
  EXPECT_EQ(image->color, kWhite);
}

TEST_P(ChestOpening, WithEverySkinOwnedNoCoinIsTakenButTheFirstChestIsStillReported) {
  OwnUpTo(8);
  const eng::Sprite* before = Dropped();
  Open(60);
  EXPECT_EQ(GameCore::instance->money, 60);
  EXPECT_EQ(Progress(), std::vector<std::string>{GetParam().firstChest});
  EXPECT_EQ(Triggers(), 0);
  EXPECT_EQ(Dropped(), before);
}

TEST_P(ChestOpening, TheOpeningThatWinsTheNinthSkinReportsTheWholeSetOnce) {
  // Leaves skin 8 as the sole candidate, so the test needs no queued number to know what is won.
  OwnUpTo(7);
  Open(200);
  EXPECT_TRUE(Owned()[8]);
  EXPECT_EQ(Progress(), (std::vector<std::string>{GetParam().firstChest, GetParam().allOwned}));
  GameScene::games.calls.clear();
  // The 200 coins less the price of 50 would leave 150; with nothing left to win, this opening
  // must keep all 150 and not report the full set again.
  Open(150);
  EXPECT_EQ(Progress(), std::vector<std::string>{GetParam().firstChest});
  EXPECT_EQ(GameCore::instance->money, 150);
}

// The names end up in the test names, where GoogleTest needs them unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, ChestOpening, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& kind) { return std::string(kind.param.name); });

}  // namespace
