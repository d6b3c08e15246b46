// Nothing flashes more than three times in any second over 20% or more of the screen: frames of
// autoplay runs (lives lost included, so the lost-life glow and shake are in them) are drawn
// headless, cut into cells, and every cell's relative luminance is followed. A flash is a pair
// of opposing changes of 0.1 or more whose darker state is below 0.8.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "backend/headless/OffscreenCanvas.h"
#include "core/GameCore.h"
#include "engine/SceneRenderer.h"
#include "scene/AutoPlayer.h"
#include "scene/MainScene.h"
#include "support/Picture.h"
#include "support/SceneFixture.h"

namespace {

constexpr int kW = 180, kH = 360;   // the view, small: the cells are what counts
constexpr int kCell = 10;           // pixels a side
constexpr int kCols = kW / kCell, kRows = kH / kCell;
constexpr int kFps = 120, kDrawEvery = 4;  // 30 drawn frames a second

// Per cell: the luminance the last change left it at, which way it went, and when each change
// came.
struct CellTrack {
  float reference = -1;
  int direction = 0;
  std::deque<double> changes;
};

class FlashLimit : public test::SceneFixture, public ::testing::WithParamInterface<unsigned> {
 protected:
  FlashLimit() : test::SceneFixture(GetParam()) {}
};

TEST_P(FlashLimit, NoAreaOfAFifthFlashesMoreThanThreeTimesASecond) {
  prefs.SetString("Tutorial", "Success");
  Build(kW, kH);
  backend::OffscreenCanvas target(kW, kH, log);
  ASSERT_TRUE(target.Ok());
  eng::SceneRenderer renderer(target.canvas(), *scene);
  sw::AutoPlayer bot;
  std::vector<CellTrack> cells(kCols * kRows);
  double worst = 0;
  int livesLost = 0;
  const float dt = 1.0f / kFps;
  for (int frame = 0; frame < kFps * 40; ++frame) {
    bot.Step(*scene);
    // A life lost every few seconds, so the glow, the shake and the heart are all seen.
    sw::GameCore& core = *sw::GameCore::instance;
    if (frame % (kFps * 4) == kFps * 3 && core.isStartGame) {
      core.isImmun = false;
      core.DecreaseLives();
      ++livesLost;
    }
    Frame(dt);
    if (frame % kDrawEvery != 0) continue;
    renderer.Draw(*scene, sw::kLetterboxColor);
    const double now = scene->Time();
    int flashing = 0;
    for (int c = 0; c < kCols * kRows; ++c) {
      const float l = test::CellLuminance(target, (c % kCols) * kCell, (c / kCols) * kCell, kCell);
      CellTrack& t = cells[static_cast<std::size_t>(c)];
      if (t.reference < 0) t.reference = l;
      const float delta = l - t.reference;
      const int direction = delta > 0 ? 1 : -1;
      if (std::fabs(delta) >= 0.1f && std::min(l, t.reference) < 0.8f && direction != t.direction) {
        t.changes.push_back(now);
        t.direction = direction;
        t.reference = l;
      } else if (direction == t.direction) {
        t.reference = direction > 0 ? std::max(t.reference, l) : std::min(t.reference, l);
      }
      while (!t.changes.empty() && t.changes.front() <= now - 1.0) t.changes.pop_front();
      // More than three flashes: seven changes or more within the last second.
      flashing += t.changes.size() >= 7 ? 1 : 0;
    }
    worst = std::max(worst, static_cast<double>(flashing) / (kCols * kRows));
  }
  EXPECT_GE(livesLost, 3);
  EXPECT_LT(worst, 0.2) << "share of the screen flashing more than three times in a second";
}

INSTANTIATE_TEST_SUITE_P(Seeds, FlashLimit, ::testing::Values(3u, 11u));

}  // namespace
