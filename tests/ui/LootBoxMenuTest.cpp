// The loot-box menu's slides and page changes, the skin choice, and which of its buttons a
// press reaches when.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/GameCore.h"
#include "core/Save.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/SpriteRenderer.h"
#include "scene/MainScene.h"
#include "throwing/ThrowObject.h"
#include "throwing/ThrowObjectController.h"
#include "ui/LootBoxController.h"
#include "ui/MainScreenSettings.h"
#include "ui/MenuSceneFixture.h"
#include "ui/UIController.h"

namespace {

using sw::GameCore;
using sw::UIController;

constexpr float kSlide = 0.8f;

class LootBoxMenu : public test::MenuScene {
 protected:
  void SetUp() override {
    prefs.SetString("Tutorial", "Success");
    Build();
    Run(0.1);
  }
  UIController& Ui() const { return *UIController::instance; }
  bool StartMenuCatches() const {
    for (const eng::Image* image : Ui().allButton)
      if (!image->raycastTarget) return false;
    return true;
  }
  // Whether a press at the button's centre fires it now, as the state file tells.
  bool Reachable(const std::string& name) const {
    const nlohmann::json state = sw::DescribeState(*scene);
    for (const auto& b : state["buttons"])
      if (b["name"] == name) return b["reachable"].get<bool>();
    ADD_FAILURE() << "no button " << name;
    return false;
  }
  float X(const eng::GameObject* go) const { return go->Position().x; }
};

TEST_F(LootBoxMenu, TheCloseButtonTakesPressesOnlyFromTheEndOfTheSlideInToTheNextSlideOut) {
  Tap("chestButton");
  EXPECT_TRUE(Ui().LootBoxesMenuShown());
  Run(kSlide - 0.02);
  EXPECT_FALSE(Ui().closeLootBoxMenu->interactable);
  Tap("closeLootBoxMenu");
  Run(0.03);
  EXPECT_TRUE(Ui().closeLootBoxMenu->interactable);
  EXPECT_FLOAT_EQ(X(Ui().lootBoxesMenuGO), 0);
  Tap("closeLootBoxMenu");
  EXPECT_FALSE(Ui().closeLootBoxMenu->interactable);
  Run(kSlide + 0.02);
  EXPECT_FALSE(Ui().LootBoxesMenuShown());
  EXPECT_FLOAT_EQ(X(Ui().lootBoxesMenuGO), Ui().lootBoxesStartPos.x);
  EXPECT_FALSE(Ui().closeLootBoxMenu->interactable);
}

// A skin chosen during the slide-in starts the slide-out before the slide-in ends: the close
// button must not come on over a menu that is leaving.
TEST_F(LootBoxMenu, ASkinChosenDuringTheSlideInLeavesTheCloseButtonOff) {
  Tap("chestButton");
  Run(0.4);
  Ui().ChangeSprite(0);
  Run(1.0);
  EXPECT_FALSE(Ui().closeLootBoxMenu->interactable);
  EXPECT_FALSE(Ui().LootBoxesMenuShown());
  EXPECT_FLOAT_EQ(X(Ui().lootBoxesMenuGO), Ui().lootBoxesStartPos.x);
}

TEST_F(LootBoxMenu, TheStartMenuTakesNoTouchFromTheOpeningUntilTheSlideOutHasCompleted) {
  Tap("chestButton");
  double now = 0;
  for (double at : {0.05, 0.5, 1.0}) {
    Run(at - now);
    now = at;
    SCOPED_TRACE(at);
    EXPECT_FALSE(StartMenuCatches());
    Tap("achievementsButton");
  }
  Tap("closeLootBoxMenu");
  for (double at : {0.1, 0.5, 0.78}) {
    Run(at - (now - 1.0));
    now = 1.0 + at;
    SCOPED_TRACE(now);
    EXPECT_FALSE(StartMenuCatches());
    Tap("achievementsButton");
    Tap("startButton");
  }
  EXPECT_TRUE(games.calls.empty());
  EXPECT_FALSE(GameCore::instance->isStartGame);
  Run(0.05);
  EXPECT_TRUE(StartMenuCatches());
  Tap("achievementsButton");
  EXPECT_EQ(games.calls, std::vector<std::string>{"achievements UI"});
}

TEST_F(LootBoxMenu, ReopeningAfterLeavingOnTheTailPageBringsInTheTailChest) {
  Tap("chestButton");
  ASSERT_TRUE(RunUntil([this] { return CollectionAtRest(); }));
  Tap("leftPage");
  ASSERT_TRUE(RunUntil([this] { return PageAtRest(); }));
  UIController& ui = Ui();
  EXPECT_TRUE(ui.chest2->ActiveSelf());
  EXPECT_FALSE(ui.chest->ActiveSelf());
  EXPECT_TRUE(ui.tailBox->ActiveSelf());
  EXPECT_FALSE(ui.throwBox->ActiveSelf());
  EXPECT_FALSE(ui.alphaGO->ActiveSelf());
  EXPECT_FALSE(ui.leftPage->interactable);
  EXPECT_TRUE(ui.rightPage->interactable);
  EXPECT_FLOAT_EQ(ui.leftPageImage->color.a, 1);
  EXPECT_FLOAT_EQ(ui.rightPageImage->color.a, 0);
  EXPECT_FLOAT_EQ(X(ui.chest2), 0);
  Tap("closeLootBoxMenu");
  ASSERT_TRUE(RunUntil([this] { return MenuAtRest(); }));
  Tap("chestButton");
  ASSERT_TRUE(RunUntil([this] { return CollectionAtRest(); }));
  EXPECT_TRUE(ui.chest2->ActiveSelf());
  EXPECT_FALSE(ui.chest->ActiveSelf());
  EXPECT_FLOAT_EQ(X(ui.chest2), 0);
  EXPECT_EQ(sw::ShownCollectionPage(), sw::CollectionPage::Tails);
}

TEST_F(LootBoxMenu, APageChangeEmptiesTheDropDisplayOfTheChestItShows) {
  GameCore::instance->money = 200;
  Tap("chestButton");
  ASSERT_TRUE(RunUntil([this] { return CollectionAtRest(); }));
  Tap("openSpriteCase");
  EXPECT_NE(Ui().spriteDropThrowObject->sprite, nullptr);
  Tap("leftPage");
  ASSERT_TRUE(RunUntil([this] { return PageAtRest(); }));
  Tap("openTailCase");
  EXPECT_NE(Ui().spriteDropTail->sprite, nullptr);
  Tap("rightPage");
  EXPECT_EQ(Ui().spriteDropThrowObject->sprite, nullptr);
  ASSERT_TRUE(RunUntil([this] { return PageAtRest(); }));
  EXPECT_EQ(GameCore::instance->money, 100);
}

// A press during the page change's fade lands on the overlay, so no second change begins.
TEST_F(LootBoxMenu, ThePageButtonsTakeNoPressWhileAPageChangeFades) {
  Tap("chestButton");
  ASSERT_TRUE(RunUntil([this] { return CollectionAtRest(); }));
  Tap("leftPage");
  Run(0.1);
  EXPECT_FALSE(Reachable("rightPage"));
  EXPECT_FALSE(Reachable("skin0"));
  Run(0.35);
  EXPECT_TRUE(Reachable("rightPage"));
  EXPECT_TRUE(Reachable("tail0"));
}

// A page change begun late in the slide-out would bring its chest in to the middle of the
// start menu after the panel has gone. The star tab, on the right, is on the screen longest.
TEST_F(LootBoxMenu, ThePageButtonsTakeNoPressWhileTheMenuSlidesOut) {
  Tap("chestButton");
  ASSERT_TRUE(RunUntil([this] { return CollectionAtRest(); }));
  Tap("leftPage");
  Run(0.5);
  Tap("closeLootBoxMenu");
  Run(0.45);
  EXPECT_FALSE(Reachable("rightPage"));
  Tap("rightPage");
  Run(1.0);
  EXPECT_FALSE(Ui().chest->ActiveSelf());
  EXPECT_FLOAT_EQ(X(Ui().chest2), Ui().lootBoxesStartPos.x);
  Tap("chestButton");
  ASSERT_TRUE(RunUntil([this] { return CollectionAtRest(); }));
  EXPECT_TRUE(Reachable("rightPage"));
  EXPECT_FALSE(Reachable("leftPage"));
}

TEST_F(LootBoxMenu, ChoosingASkinNotOwnedKeepsTheMenuOpenAnOwnedOneIsWornAndClosesIt) {
  Tap("chestButton");
  ASSERT_TRUE(RunUntil([this] { return CollectionAtRest(); }));
  const sw::ThrowObjectController& launcher = *sw::ThrowObjectController::instance;
  Tap("skin3");
  Run(0.9);
  EXPECT_TRUE(Ui().LootBoxesMenuShown());
  EXPECT_TRUE(Ui().closeLootBoxMenu->interactable);
  for (const sw::ThrowObject* star : launcher.throwOBJ) EXPECT_EQ(star->spriteRenderer->sprite, launcher.sprite[0]);

  sw::LootBoxController::instance->isActiveSprite[3] = true;
  Tap("skin3");
  for (const sw::ThrowObject* star : launcher.throwOBJ) EXPECT_EQ(star->spriteRenderer->sprite, launcher.sprite[3]);
  EXPECT_EQ(sw::Save::FromJson(prefs.GetString("SV"))->indexSprite, 3);
  EXPECT_FALSE(Ui().closeLootBoxMenu->interactable);
  ASSERT_TRUE(RunUntil([this] { return MenuAtRest(); }));
  EXPECT_FALSE(Ui().LootBoxesMenuShown());
  EXPECT_TRUE(StartMenuCatches());
}

// A button behind another screen keeps its own touch catching; a press aimed at its centre
// lands off the screen or on the screen in front, and must not fire it.
TEST_F(LootBoxMenu, AButtonHiddenBehindAnotherScreenNeverFires) {
  GameCore::instance->money = 100;
  EXPECT_FALSE(Reachable("openSpriteCase"));
  Tap("openSpriteCase");  // the menu is parked beside the start menu
  Tap("startButton");
  ASSERT_TRUE(RunUntil([this] { return InRun(); }));
  for (const char* name : {"openSpriteCase", "skin0", "closeLootBoxMenu", "chestButton", "startButton"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Reachable(name));
    Tap(name);
  }
  EXPECT_EQ(GameCore::instance->money, 100);
  EXPECT_EQ(sw::LootBoxController::instance->isActiveSprite, (std::array<bool, 9>{true}));
  EXPECT_FALSE(Ui().LootBoxesMenuShown());
  EXPECT_TRUE(Reachable("leftB"));
}

TEST_F(LootBoxMenu, TheStateFileTellsWhichButtonsAPressReaches) {
  Tap("chestButton");
  ASSERT_TRUE(RunUntil([this] { return CollectionAtRest(); }));
  const nlohmann::json state = sw::DescribeState(*scene);
  EXPECT_EQ(state["lootBoxMenu"], (nlohmann::json{{"shown", true}, {"page", "stars"}, {"closeInteractable", true}}));
  struct Case {
    const char* name;
    bool reachable;
  };
  const Case cases[] = {{"closeLootBoxMenu", true}, {"leftPage", true},       {"rightPage", false},
                        {"openSpriteCase", true},   {"skin8", true},          {"tail0", false},
                        {"openTailCase", false},    {"chestButton", false},   {"startButton", false},
                        {"leftB", false}};
  for (const Case& c : cases) EXPECT_EQ(Reachable(c.name), c.reachable) << c.name;
  // skin4 sits in the middle of the 540 x 1080 screen's grid; its rectangle is in pixels.
  for (const auto& b : state["buttons"]) {
    if (b["name"] != "skin4") continue;
    const float x = b["x"], y = b["y"], w = b["w"], h = b["h"];
    EXPECT_NEAR(x + w * 0.5f, 270, 1);
    EXPECT_GT(y, 540);
    EXPECT_NEAR(w, h, 0.01);
  }
}

}  // namespace
