// A game whose pictures wait until a frame first shows them looks exactly like one that drew
// them all at the start: the menu's first frame, the collection opened later, a run.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/App.h"
#include "backend/headless/NullAudioDevice.h"
#include "backend/headless/OffscreenCanvas.h"
#include "platform/TempFolder.h"
#include "support/MemoryLog.h"
#include "support/PictureCompare.h"

namespace {

struct Seen {
  bool undrawnAfterStart = false;  // some picture was still waiting once the scene had begun
  std::vector<test::Picture> frames;
};

Seen Play(app::App::Art art) {
  test::TempFolder dir;
  test::MemoryLog log;
  app::AppOptions options;
  options.headless = true;
  options.seed = 4;
  options.dataDir = (dir.path() / "data").string();
  backend::OffscreenCanvas target(options.width, options.height, log);
  Seen seen;
  if (!target.Ok()) return seen;
  app::App game(options, std::make_unique<backend::NullAudioDevice>());
  game.AttachCanvas(target.canvas());
  game.Start(art);
  seen.undrawnAfterStart = game.scene().DrawSprites([] { return false; });
  auto frames = [&](int n) {
    for (int i = 1; i < n; ++i) game.Frame(false);
    game.Frame(true);
    test::Picture shot;
    EXPECT_TRUE(target.canvas().ReadPixels(&shot.width, &shot.height, &shot.rgb));
    seen.frames.push_back(std::move(shot));
  };
  frames(1);
  frames(60);
  EXPECT_TRUE(game.TapTarget({"chestButton"}));
  frames(120);
  EXPECT_TRUE(game.TapTarget({"closeLootBoxMenu"}));
  frames(120);
  EXPECT_TRUE(game.TapTarget({"startButton"}));
  frames(240);
  return seen;
}

TEST(PicturesWhenShown, LookTheSameAsPicturesDrawnAtTheStart) {
  const Seen now = Play(app::App::Art::Now);
  const Seen later = Play(app::App::Art::WhenShown);
  ASSERT_EQ(now.frames.size(), 5u);
  ASSERT_EQ(later.frames.size(), now.frames.size());
  EXPECT_FALSE(now.undrawnAfterStart);
  EXPECT_TRUE(later.undrawnAfterStart) << "nothing was left for a frame to draw";
  for (size_t i = 0; i < now.frames.size(); ++i) {
    EXPECT_TRUE(test::PicturesMatch(later.frames[i], now.frames[i], 0)) << "frame " << i;
  }
}

}  // namespace
