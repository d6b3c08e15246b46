// What the player sees at the end of a run and on the way back to the menu: the final score
// held over the closing mask, the last run's score under the best one (with the mark of a new
// best), the hearts under a shield, and the texts on screen as the state file lists them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameCore.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Text.h"
#include "fx/FXController.h"
#include "scene/MainScene.h"
#include "ui/MainScreenSettings.h"
#include "ui/MenuSceneFixture.h"
#include "ui/RunResultView.h"
#include "ui/UIController.h"

namespace {

using sw::GameCore;
using sw::UIController;

class EndOfRun : public test::MenuScene {
 protected:
  void SetUp() override {
    prefs.SetString("Tutorial", "Success");
    Build();
  }
  GameCore& Core() const { return *GameCore::instance; }
  UIController& Ui() const { return *UIController::instance; }
  // A run that ends with this score, through the start button and the run's own end.
  void PlayRunScoring(float score, int gold = 0, int white = 0) {
    Tap("startButton");
    ASSERT_TRUE(RunUntil([this] { return InRun(); }));
    Core().score = score;
    Core().breakGoldBlock = gold;
    Core().breakWhiteBlock = white;
    Core().LoseGame();
  }
  nlohmann::json State() const { return sw::DescribeState(*scene); }
  std::vector<std::string> LabelNames() const {
    std::vector<std::string> names;
    const nlohmann::json state = State();
    for (const auto& l : state["labels"]) names.push_back(l["name"].get<std::string>());
    return names;
  }
  std::string LabelText(const std::string& name) const {
    const nlohmann::json state = State();
    for (const auto& l : state["labels"])
      if (l["name"] == name) return l["text"].get<std::string>();
    return "(not on screen)";
  }
};

// The result moment: the run's score big in the title's place, then how it stands against the
// best (a new best is marked instead), the run's coins and blocks, and the best under it.
TEST_F(EndOfRun, TheMenuShowsTheRunsResultAndMarksANewBest) {
  EXPECT_TRUE(State()["lastScore"].is_null());
  EXPECT_EQ(LabelText("lastScore"), "(not on screen)");
  EXPECT_EQ(LabelText("title"), "SHARDWICK");
  struct Case {
    float score;
    int gold, white;
    const char* best;
    const char* last;
    const char* gap;  // null: a new best
    const char* stats;
  };
  const Case runs[] = {
      {49.2f, 2, 3, "50", "50", nullptr, "+2 COINS · 5 BLOCKS"},                  // beats the best of 0
      {30.0f, 0, 1, "50", "30", "20 SHORT OF YOUR BEST", "+0 COINS · 1 BLOCK"},   // below it
      {49.2f, 1, 0, "50", "50", "SAME AS YOUR BEST", "+1 COIN · 1 BLOCK"},        // equal is not a new best
      {80.5f, 0, 0, "81", "81", nullptr, "+0 COINS · 0 BLOCKS"},
  };
  for (const Case& c : runs) {
    SCOPED_TRACE(c.score);
    PlayRunScoring(c.score, c.gold, c.white);
    ASSERT_TRUE(RunUntil([this] { return MenuAtRest(); }));
    EXPECT_FLOAT_EQ(State()["lastScore"].get<float>(), c.score);
    EXPECT_EQ(LabelText("bestScore"), c.best);
    EXPECT_EQ(LabelText("lastScore"), c.last);
    EXPECT_EQ(LabelText("title"), "(not on screen)") << "the result takes its place";
    EXPECT_EQ(LabelText("newBest"), c.gap == nullptr ? "NEW BEST!" : "(not on screen)");
    EXPECT_EQ(LabelText("resultGap"), c.gap == nullptr ? "(not on screen)" : c.gap);
    EXPECT_EQ(LabelText("resultStats"), c.stats);
  }
}

// The start button is greyed and takes no press until the menu buttons do (1.0 s after the
// end), and the state file says so: a tap at its centre then would be taken.
TEST_F(EndOfRun, PlayLooksAndIsPressableOnlyOnceTheLockEnds) {
  PlayRunScoring(10);
  auto play = [&] {
    const nlohmann::json state = State();
    for (const auto& b : state["buttons"])
      if (b["name"] == "startButton") return b;
    return nlohmann::json();
  };
  Run(0.85);  // nearly in place, under the design's lock
  EXPECT_FALSE(play()["reachable"].get<bool>());
  EXPECT_LT(Ui().startButton->TargetImage()->color.a, 1.0f);
  Tap("startButton");
  Run(0.05);
  EXPECT_FALSE(Core().isStartGame);
  EXPECT_TRUE(sw::MainScreenSettings::instance->IsClosing()) << "the press started nothing";
  Run(0.15);  // past 1.0 s
  EXPECT_TRUE(play()["reachable"].get<bool>());
  EXPECT_EQ(Ui().startButton->TargetImage()->color.a, 1.0f);
  Tap("startButton");
  Run(0.8);
  EXPECT_TRUE(Core().isStartGame) << "the retry is one tap";
}

// The result's buttons sit in the menu's circle: riding in with the menu they would cross the
// closing field, so they come when the menu takes presses again, with the card in place.
TEST_F(EndOfRun, TheResultButtonsWaitForTheMenuToComeBack) {
  const eng::GameObject* row = Ui().runResult->buttonsRow;
  ASSERT_NE(row, nullptr);
  for (int run = 0; run < 2; ++run) {
    PlayRunScoring(10.0f + run);
    for (double wait : {0.0, 0.4, 0.45}) {
      Run(wait);
      EXPECT_FALSE(row->ActiveInHierarchy()) << "run " << run << ", " << wait;
    }
    Run(0.3);  // past 1.0 s
    EXPECT_TRUE(row->ActiveInHierarchy()) << "run " << run;
    EXPECT_TRUE(Ui().runResult->Shown());
  }
}

// The score stays readable over the closing mask until it has closed (0.8 s), then goes back
// under it, reset for the next run.
TEST_F(EndOfRun, TheFinalScoreIsHeldOnScreenUntilTheMaskHasClosed) {
  PlayRunScoring(123.4f);
  const struct {
    double at;
    const char* score;
  } moments[] = {{0.0, "124"}, {0.4, "124"}, {0.75, "124"}, {0.85, "(not on screen)"}, {1.1, "(not on screen)"}};
  double now = 0;
  for (const auto& m : moments) {
    Run(m.at - now);
    now = m.at;
    EXPECT_EQ(LabelText("score"), m.score) << m.at;
  }
  EXPECT_EQ(Ui().scoreStartText->text, "0");
}

// A heart counts when it is opaque and nothing opaque is drawn over its centre.
int VisibleHearts(const eng::Scene& scene, const UIController& ui) {
  std::vector<eng::Renderer*> drawn;
  scene.CollectRenderers(drawn);
  int visible = 0;
  for (const eng::Image* heart : ui.redHeart) {
    if (heart->color.a < 0.5f) continue;
    bool covered = false;
    bool after = false;
    for (const eng::Renderer* r : drawn) {
      if (r == heart) {
        after = true;
        continue;
      }
      const auto* image = dynamic_cast<const eng::Image*>(r);
      if (!after || image == nullptr || image->color.a < 0.5f || image->gameObject()->LossyScale().x < 0.2f) continue;
      covered = covered || image->ContainsWorldPoint(heart->gameObject()->Position().xy());
    }
    visible += covered ? 0 : 1;
  }
  return visible;
}

TEST_F(EndOfRun, LivesCanBeCountedWhileAShieldIsOn) {
  Tap("startButton");
  ASSERT_TRUE(RunUntil([this] { return InRun(); }));
  for (int lives = 3; lives >= 1; --lives) {
    SCOPED_TRACE(lives);
    Run(0.6);  // each loss starts a shield; its icons have grown over the hearts by now
    ASSERT_TRUE(Core().isImmun);
    EXPECT_EQ(VisibleHearts(*scene, Ui()), lives);
    Core().isImmun = false;
    Core().DecreaseLives();
  }
}

TEST_F(EndOfRun, TheStateFileListsTheTextsOnScreen) {
  Frame();
  const std::vector<std::string> menu = LabelNames();
  for (const char* name : {"title", "bestCaption", "bestScore", "coins"}) {
    EXPECT_NE(std::find(menu.begin(), menu.end(), name), menu.end()) << name;
  }
  EXPECT_EQ(std::find(menu.begin(), menu.end(), "score"), menu.end()) << "the score is under the menu";
  Tap("startButton");
  // The title's slide ends after the run has begun.
  ASSERT_TRUE(RunUntil([this] { return InRun() && !scene->Tweens().IsTweening(sw::MainScreenSettings::instance->upElements); }));
  const std::vector<std::string> run = LabelNames();
  EXPECT_NE(std::find(run.begin(), run.end(), "score"), run.end());
  EXPECT_EQ(std::find(run.begin(), run.end(), "title"), run.end()) << "the title has slid away";
  EXPECT_EQ(LabelText("score"), Ui().scoreStartText->text);
}

}  // namespace
