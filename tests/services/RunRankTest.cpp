// The last run's place on the world board under its score: shown when the server ranks it,
// gone when the next run begins, never with no server or for a run it did not rank.
#include "services/RunRank.h"

#include <gtest/gtest.h>

#include "core/GameCore.h"
#include "engine/Text.h"
#include "ui/MenuSceneFixture.h"

namespace {

using S = eng::OnlineBoards::Status;

class RunRankLine : public test::MenuScene {
 protected:
  // Find reaches only what is shown.
  std::string Shown() const {
    const eng::GameObject* go = Find("worldRank");
    return go != nullptr ? go->GetComponent<eng::Text>()->text : "";
  }
  void PlayARun() {
    sw::GameCore::instance->isStartGame = true;
    Frame();
    sw::GameCore::instance->isStartGame = false;
    Frame();
  }
  // The server's answer to the run's score.
  void Ranked(int64_t rank) {
    ++GameScene::games.online.rankedRuns;
    GameScene::games.online.lastRunRank = rank;
    Frame();
  }
};

TEST_F(RunRankLine, ShowsTheRankTheServerGaveTheRunUntilTheNextRun) {
  eng::OnlineBoards& online = GameScene::games.online;
  online.status = S::Online;
  online.lastRunRank = 3;
  online.rankedRuns = 1;
  Build();
  Frame();
  EXPECT_EQ(Shown(), "") << "a rank from before this screen belongs to no run on it";
  PlayARun();
  EXPECT_EQ(Shown(), "") << "no answer yet";
  Ranked(57);
  EXPECT_EQ(Shown(), "WORLD #57");
  online.status = S::Offline;
  Frame();
  EXPECT_EQ(Shown(), "WORLD #57") << "the rank stays with the run it was given to";
  PlayARun();
  EXPECT_EQ(Shown(), "") << "a run with no rank (offline, no ticket) shows none";
}

TEST_F(RunRankLine, NothingWithNoServer) {
  Build();
  PlayARun();
  Ranked(9);
  EXPECT_EQ(Shown(), "");
}

}  // namespace
