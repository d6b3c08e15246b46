#include "app/BackingStore.h"

#include <gtest/gtest.h>

namespace {

using app::BackingStore;

// Frames at `ms` each; true when any of them changed the size.
bool Feed(BackingStore& store, double ms, int frames) {
  bool changed = false;
  for (int i = 0; i < frames; ++i) changed = store.NoteFrame(ms) || changed;
  return changed;
}

constexpr int kJudged = BackingStore::kSettleFrames + BackingStore::kWindow;  // frames per step

struct Page {
  const char* what;
  double cssW, cssH, dpr;
  BackingStore::Size start, risen;
};

// The view is 540 x 1080: the picture starts at that size and rises to twice it at most, never
// past the device's own pixels.
const Page kPages[] = {
    {"phone at scale 3", 390, 844, 3, {540, 1169}, {1080, 2337}},
    {"phone at scale 2: every device pixel", 390, 844, 2, {540, 1169}, {780, 1688}},
    {"phone at scale 1: one pixel per CSS pixel", 390, 844, 1, {390, 844}, {390, 844}},
    {"phone turned sideways", 844, 390, 3, {2337, 1080}, {2532, 1170}},
    {"desktop window", 1280, 720, 1, {1280, 720}, {1280, 720}},
    {"a wide window at scale 3: the picture's height sets the cap", 800, 1000, 3, {864, 1080}, {1728, 2160}},
};

TEST(BackingStore, StartsAtTheViewsSizeAndRisesWhileFramesKeepThePace) {
  for (const Page& p : kPages) {
    BackingStore store(540, 1080);
    store.SetPage(p.cssW, p.cssH, p.dpr);
    EXPECT_EQ(store.Current(), p.start) << p.what;
    Feed(store, 16.7, 20 * kJudged);
    EXPECT_EQ(store.Current(), p.risen) << p.what;
  }
}

// Each step is a new canvas, which costs a frame's wait for the GPU: a last step shorter than
// a whole one is taken with the one before it.
TEST(BackingStore, RisesInWholeStepsOnly) {
  struct Case {
    const char* what;
    double cssW, cssH, dpr;
    int steps;
    BackingStore::Size risen;
  };
  const Case cases[] = {
      {"phone at scale 3: 1.25, 1.56, then 2 at once", 390, 844, 3, 3, {1080, 2337}},
      {"the audit's phone at 1.75: its device pixels are 1.33 views", 412, 823, 1.75, 1, {721, 1440}},
      {"phone at scale 2: 1.44 views", 390, 844, 2, 1, {780, 1688}},
  };
  for (const Case& c : cases) {
    BackingStore store(540, 1080);
    store.SetPage(c.cssW, c.cssH, c.dpr);
    int steps = 0;
    for (int i = 0; i < 20; ++i) steps += Feed(store, 16.7, kJudged) ? 1 : 0;
    EXPECT_EQ(steps, c.steps) << c.what;
    EXPECT_EQ(store.Current(), c.risen) << c.what;
  }
}

TEST(BackingStore, AStepThatMakesFramesSlowIsTakenBackAndNeverTriedAgain) {
  BackingStore store(540, 1080);
  store.SetPage(390, 844, 3);
  ASSERT_TRUE(Feed(store, 16.7, kJudged));
  ASSERT_TRUE(Feed(store, 16.7, kJudged));
  const int twoUp = store.Current().w;
  EXPECT_TRUE(Feed(store, 30, kJudged)) << "slow at the second step up";
  EXPECT_LT(store.Current().w, twoUp);
  EXPECT_FALSE(store.StillRising());
  const BackingStore::Size settled = store.Current();
  EXPECT_FALSE(Feed(store, 16.7, 20 * kJudged)) << "fast again, but it stays";
  EXPECT_EQ(store.Current(), settled);
  // Slower still: down to the view's own size and no further.
  Feed(store, 40, 20 * kJudged);
  EXPECT_EQ(store.Current(), (BackingStore::Size{540, 1169}));
  EXPECT_DOUBLE_EQ(store.ViewScale(), 1.0);
  // A turn of the phone keeps what was learnt.
  store.SetPage(844, 390, 3);
  EXPECT_EQ(store.Current(), (BackingStore::Size{2337, 1080}));
  EXPECT_FALSE(Feed(store, 16.7, 20 * kJudged));
}

TEST(BackingStore, StallsAndSettlingFramesAreNotJudged) {
  BackingStore store(540, 1080);
  store.SetPage(390, 844, 3);
  EXPECT_FALSE(Feed(store, 1000, 400)) << "a hidden page's gaps";
  EXPECT_FALSE(Feed(store, 16.7, BackingStore::kSettleFrames)) << "the first frames after a start";
  EXPECT_FALSE(Feed(store, 16.7, BackingStore::kWindow - 1));
  EXPECT_TRUE(Feed(store, 16.7, 1));
  // Right after the step the canvas is new: its first frames are slow for that alone.
  EXPECT_FALSE(Feed(store, 40, BackingStore::kSettleFrames + BackingStore::kWindow - 1));
}

TEST(BackingStore, ASlowDeviceStaysAtTheViewsSize) {
  BackingStore store(540, 1080);
  store.SetPage(390, 844, 3);
  EXPECT_FALSE(Feed(store, 40, 20 * kJudged));
  EXPECT_EQ(store.Current(), (BackingStore::Size{540, 1169}));
  EXPECT_FALSE(store.StillRising());
}

}  // namespace
