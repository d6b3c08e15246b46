/*
 * Plays runs in a scene built by the fixture, moving its time on with Step, and checks what
 * GameCore does to score, lives, shield, difficulty, money and the stored record. SetUp stores the
 * tutorial key before it builds, since StartGame starts nothing without it. Tests about losing
 * lives clear the shield by hand, and tests about reports clear the recorded calls just before the
 * action they judge.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameCore.h"
#include "core/Save.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "field/MoveLineController.h"
#include "scene/MainScene.h"
#include "field/SpawnBlockController.h"
#include "services/GPGSIds.h"
#include "support/SceneFixture.h"
#include "ui/UIController.h"

namespace {

using sw::GameCore;
using Call = test::RecordingGamesService::Call;

class GameCoreTest : public test::SceneFixture {
 protected:
  // Taken once in SetUp and not renewed by a later Build(), so tests that build again go through
  // GameCore::instance.
  GameCore* core = nullptr;

  void SetUp() override {
    prefs.SetString("Tutorial", "Success");
    Build();
    core = GameCore::instance;
    ASSERT_NE(core, nullptr);
  }
  // The starting shield would swallow the losses a test is about.
  void StartUnshielded() {
    core->StartGame();
    core->isImmun = false;
  }
  // A loss raises a new shield, so it has to be cleared before each further loss, not just once
  // per run.
  void LoseLifeUnshielded() {
    core->isImmun = false;
    core->DecreaseLives();
  }
  // Leaves out the sign-in calls, so a test can compare the whole list with what it expects.
  std::vector<Call> Reports() const {
    std::vector<Call> out;
    for (const Call& c : games.calls)
      if (c.name != "Activate" && c.name != "Authenticate") out.push_back(c);
    return out;
  }
  float HeartAlpha(int i) const { return sw::UIController::instance->redHeart[i]->color.a; }
  // Needs a readable record under "SV": the optional is dereferenced unchecked.
  sw::Save Stored() const { return *sw::Save::FromJson(prefs.GetString("SV")); }
};

TEST_F(GameCoreTest, StartGameNeedsTheTutorialKey) {
  prefs = backend::MemoryPrefsStore{};
  Build();
  GameCore::instance->StartGame();
  EXPECT_FALSE(GameCore::instance->isStartGame);
  EXPECT_FALSE(GameCore::instance->isImmun);
  // Past the first speed step, due at 12 seconds, so an unchanged 3.0 shows that no difficulty
  // routine is running.
  Step(12.5);
  EXPECT_FLOAT_EQ(sw::MoveLineController::instance->moveSpeed, 3.0f);
}

TEST_F(GameCoreTest, StartGameTwiceRunsOneDifficultyRoutine) {
  core->StartGame();
  EXPECT_TRUE(core->isStartGame);
  EXPECT_TRUE(core->isImmun);
  Step(6);
  // Six seconds in. The step due at 12 seconds has still come by 12.5, so the second call did not
  // restart the count.
  core->StartGame();
  Step(6.5);
  EXPECT_FLOAT_EQ(sw::MoveLineController::instance->moveSpeed, 3.25f);
}

TEST_F(GameCoreTest, DifficultyTimeline) {
  struct Row {
    double at;
    float speed;
    int countBlock;
  };
  const int base = sw::SpawnBlockController::instance->countBlock;
  // Rows sit just before or after a step, clear of frame rounding. Speed gains 0.25 each 12
  // seconds and stops at 5.0, reached by 96 seconds (3.0 + 8 * 0.25); the block count still grows
  // at 108.
  const Row rows[] = {{11.9, 3.0f, base},     {12.05, 3.25f, base},   {24.05, 3.5f, base},
                      {35.9, 3.5f, base},     {36.05, 3.75f, base + 1}, {48.05, 4.0f, base + 1},
                      {60.05, 4.25f, base + 2}, {96.05, 5.0f, base + 3},  {108.05, 5.0f, base + 4}};
  core->StartGame();
  double now = 0;
  for (const Row& r : rows) {
    Step(r.at - now);
    now = r.at;
    EXPECT_FLOAT_EQ(sw::MoveLineController::instance->moveSpeed, r.speed) << "at " << r.at;
    EXPECT_EQ(sw::SpawnBlockController::instance->countBlock, r.countBlock) << "at " << r.at;
  }
}

TEST_F(GameCoreTest, ScoreGrowsWithSpeedAndShowsRoundedUp) {
  core->StartGame();
  Step(10);
  // Speed 3.0 times 2.5 points times 10 seconds; the first speed step is still 2 seconds away.
  EXPECT_NEAR(core->score, 75.0f, 0.01f);
  core->AddScore(8);
  Step(1.0 / 120);
  // One frame adds 0.0625, giving 83.0625. The label reads 84, where rounding to nearest would
  // give 83.
  EXPECT_NEAR(core->score, 83.0f + 3 * 2.5f / 120, 0.01f);
  EXPECT_EQ(sw::UIController::instance->scoreStartText->text, "84");
}

TEST_F(GameCoreTest, IdleOrShieldedLosesNoLife) {
  core->DecreaseLives();
  EXPECT_EQ(core->lives, 3);
  core->StartGame();  // 8-second starting shield
  core->DecreaseLives();
  EXPECT_EQ(core->lives, 3);
  core->isImmun = false;
  core->DecreaseLives();
  EXPECT_EQ(core->lives, 2);
  EXPECT_TRUE(core->isImmun);  // 3-second shield after the loss
  core->DecreaseLives();
  EXPECT_EQ(core->lives, 2);
}

TEST_F(GameCoreTest, HeartsGoOutFromTheTopAndTheLastEndsTheRun) {
  StartUnshielded();
  for (int lost = 1; lost <= 3; ++lost) {
    LoseLifeUnshielded();
    // Long enough for the heart's fade to finish. The first loss takes index 2, the last index 0.
    Step(0.55);
    const int out = 3 - lost;  // index of the heart that just faded
    EXPECT_FLOAT_EQ(HeartAlpha(out), 0.0f) << "after losing " << lost;
    if (out > 0) {
      EXPECT_FLOAT_EQ(HeartAlpha(out - 1), 1.0f) << "after losing " << lost;
    }
  }
  // Ending the run refills the lives, so the third loss leaves 3 here and not 0.
  EXPECT_EQ(core->lives, 3);
  EXPECT_FALSE(core->isStartGame);
}

TEST_F(GameCoreTest, LifeCountOutOfRangeIsLoggedAndTheRunGoesOn) {
  StartUnshielded();
  // The loss brings 5 down to 4, which matches none of the three hearts: it is logged and shields
  // as usual, but no heart fades.
  core->lives = 5;
  LoseLifeUnshielded();
  EXPECT_EQ(core->lives, 4);
  EXPECT_TRUE(core->isImmun);
  EXPECT_TRUE(core->isStartGame);
  EXPECT_TRUE(log.HasError("ERROR LIVES"));
  Step(0.6);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(HeartAlpha(i), 1.0f);
}

TEST_F(GameCoreTest, LoseGameRecordsAStrictlyBetterScoreRoundedUp) {
  struct Case {
    float best, score;
    bool record;
    double reported;
  };
  // An equal score is no record. 100.25 is reported as 101 but kept and stored unrounded, so a
  // later 100.5 would still beat it.
  const Case cases[] = {{100.0f, 100.0f, false, 0}, {100.0f, 101.0f, true, 101}, {100.0f, 100.25f, true, 101}};
  for (const Case& c : cases) {
    core->bestScore = c.best;
    StartUnshielded();
    core->score = c.score;
    games.calls.clear();
    core->LoseGame();
    const std::vector<Call> reports = Reports();
    // The score report goes out ahead of the break counters, which are sent with or without a
    // record, so looking at the first call is enough.
    const bool sent = !reports.empty() && reports.front().name == "ReportScore";
    EXPECT_EQ(sent, c.record) << c.score;
    if (sent) {
      EXPECT_EQ(reports.front(), (Call{"ReportScore", sw::GPGSIds::leaderboard_best_ninjas_of_the_world, c.reported}));
    }
    EXPECT_FLOAT_EQ(core->bestScore, c.record ? c.score : c.best);
    EXPECT_FLOAT_EQ(Stored().bestScore, core->bestScore);
    EXPECT_EQ(core->score, 0.0f);
  }
}

TEST_F(GameCoreTest, LoseGameReportsEveryBreakCounterInOrderAndClearsThem) {
  StartUnshielded();
  core->breakWhiteBlock = 12;
  core->breakGoldBlock = 3;
  games.calls.clear();
  core->LoseGame();
  // Counters still at zero are sent too. No score report comes first, because a score of 0 does
  // not beat a best of 0.
  const std::vector<Call> expected = {
      {"IncrementAchievement", sw::GPGSIds::achievement_break_250_white_blocks, 12},
      {"IncrementAchievement", sw::GPGSIds::achievement_break_50_debuff_blocks, 0},
      {"IncrementAchievement", sw::GPGSIds::achievement_break_50_gold_blocks, 3},
      {"IncrementAchievement", sw::GPGSIds::achievement_break_50_immun_blocks, 0},
  };
  EXPECT_EQ(Reports(), expected);
  EXPECT_EQ(core->breakWhiteBlock + core->breakGoldBlock + core->breakDebuffBlock + core->breakImmunBlock, 0);
}

TEST_F(GameCoreTest, LoseGameResetsTheRun) {
  StartUnshielded();
  // By 37 seconds the speed is 3.75 and one block has been added, so the reset has something to
  // undo.
  Step(37);
  core->money = 123;
  core->LoseGame();
  EXPECT_FALSE(core->isStartGame);
  EXPECT_EQ(core->lives, 3);
  EXPECT_FLOAT_EQ(sw::MoveLineController::instance->moveSpeed, 3.0f);
  EXPECT_EQ(sw::SpawnBlockController::instance->countBlock, 7);
  EXPECT_EQ(Stored().money, 123);
  // The old routine's next step was due at 48 seconds, 11 from here, so it would show within these
  // 13.
  Step(13);  // the difficulty routine is gone
  EXPECT_FLOAT_EQ(sw::MoveLineController::instance->moveSpeed, 3.0f);
}

TEST_F(GameCoreTest, BestScoreRewardThresholds) {
  struct Case {
    float best;
    const char* shown;
    bool achievement;
    bool skin;
  };
  // Both limits are strict and use the unrounded score: 1500.2 earns the skin and 2000.01 the
  // achievement, while exactly 1500 or 2000 does not.
  const Case cases[] = {{1500.0f, "1500", false, false},
                        {1500.2f, "1501", false, true},
                        {2000.0f, "2000", false, true},
                        {2000.01f, "2001", true, true}};
  for (const Case& c : cases) {
    // The "Skin" key outlives a scene, so each case starts from an empty store or it would see the
    // key of the case before.
    prefs = backend::MemoryPrefsStore{};
    Build();
    games.calls.clear();
    GameCore::instance->bestScore = c.best;
    GameCore::instance->ShowBestScore();
    EXPECT_EQ(sw::UIController::instance->bestScoreText->text, c.shown);
    const std::vector<Call> expected = {{"ReportProgress", sw::GPGSIds::achievement_score_2k_points, 100.0}};
    EXPECT_EQ(Reports() == expected, c.achievement) << c.best;
    EXPECT_EQ(prefs.HasKey("Skin"), c.skin) << c.best;
  }
}

TEST_F(GameCoreTest, ShowMoneyWritesEveryCoinLabel) {
  core->IncreaseMoney(5);
  // A first launch holds 400 coins: 400 + 5 - 100 = 305.
  core->DecreaseMoney(100);
  const sw::UIController* ui = sw::UIController::instance;
  ASSERT_NE(ui->coinsStartText, nullptr);
  for (const eng::Text* t : {ui->coinsStartText, ui->moneyTextBG, ui->moneyTextLootBoxMenu}) {
    if (t != nullptr) {
      EXPECT_EQ(t->text, "305");
    }
  }
}

// At the ends of the int range the balance stops instead of wrapping round (which is also
// undefined behaviour).
TEST_F(GameCoreTest, MoneySaturatesAtTheEndsOfItsRange) {
  core->money = 2147483647;
  core->IncreaseMoney(1);
  EXPECT_EQ(core->money, 2147483647);
  core->SaveGameValue();
  EXPECT_EQ(Stored().money, 2147483647);
  // One above the lowest int, so taking 50 would pass the end. The balance may go below zero; only
  // the range stops it.
  core->money = -2147483647;
  core->DecreaseMoney(50);
  EXPECT_EQ(core->money, -2147483647 - 1);
}

TEST_F(GameCoreTest, StateSnapshotCarriesTheRunAndEveryStoredKey) {
  core->StartGame();
  Step(1);
  const nlohmann::json state = sw::DescribeState(*scene);
  // One second at speed 3.0 gives 3.0 * 2.5 = 7.5, and the 8-second starting shield is still up.
  EXPECT_NEAR(state["score"].get<double>(), 7.5, 0.01);
  EXPECT_EQ(state["money"], 400);
  EXPECT_EQ(state["lives"], 3);
  EXPECT_EQ(state["isStartGame"], true);
  EXPECT_EQ(state["isImmun"], true);
  EXPECT_EQ(state["moveSpeed"], 3.0);
  EXPECT_EQ(state["bestScore"], 0.0);
  EXPECT_EQ(state["prefs"]["Tutorial"], "Success");
  // The record is carried as its stored text, not as nested JSON.
  EXPECT_EQ(state["prefs"]["SV"], prefs.GetString("SV"));
}

}  // namespace
