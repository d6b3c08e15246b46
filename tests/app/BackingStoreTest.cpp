#include "app/BackingStore.h"

#include <gtest/gtest.h>

namespace {

using app::BackingStore;

struct Page {
  const char* what;
  double cssW, cssH, dpr;
  int w, h;
};

// The view is 540 x 1080: its picture is capped at twice that, never below the device's own
// pixels where those are fewer.
const Page kPages[] = {
    {"phone at scale 3: capped at twice the view", 390, 844, 3, 1080, 2337},
    {"phone at scale 1: one pixel per CSS pixel", 390, 844, 1, 390, 844},
    {"phone at scale 2: every device pixel", 390, 844, 2, 780, 1688},
    {"phone turned sideways: the narrow picture keeps every device pixel", 844, 390, 3, 2532, 1170},
    {"desktop window", 1280, 720, 1, 1280, 720},
    {"a wide window at scale 3: the picture's height sets the cap", 800, 1000, 3, 1728, 2160},
};

TEST(BackingStore, TakesDevicePixelsUpToTwiceTheView) {
  for (const Page& p : kPages) {
    BackingStore store(540, 1080);
    store.SetPage(p.cssW, p.cssH, p.dpr);
    EXPECT_EQ(store.Current(), (BackingStore::Size{p.w, p.h})) << p.what;
  }
}

// Frames at `ms` until the size has had `windows` full judgements after settling.
bool Feed(BackingStore& store, double ms, int frames) {
  bool stepped = false;
  for (int i = 0; i < frames; ++i) stepped = store.NoteFrame(ms) || stepped;
  return stepped;
}

TEST(BackingStore, SlowFramesStepDownToTheViewsOwnSizeAndNoFurther) {
  BackingStore store(540, 1080);
  store.SetPage(390, 844, 3);
  EXPECT_FALSE(Feed(store, 16.7, 500)) << "a 60 Hz page keeps its size";
  EXPECT_EQ(store.Current().w, 1080);
  int steps = 0;
  int lastW = store.Current().w;
  for (int i = 0; i < 40; ++i) {
    if (!Feed(store, 40, BackingStore::kSettleFrames + BackingStore::kWindow)) continue;
    ++steps;
    EXPECT_LT(store.Current().w, lastW);
    lastW = store.Current().w;
  }
  EXPECT_GE(steps, 2);
  EXPECT_EQ(store.Current().w, 540) << "the picture at the view's own width";
  EXPECT_DOUBLE_EQ(store.ViewScaleCap(), 1.0);
  // A turn of the phone keeps what was learnt: the slow device is not tried at full size again.
  store.SetPage(844, 390, 3);
  EXPECT_EQ(store.Current(), (BackingStore::Size{2337, 1080}));
}

TEST(BackingStore, StallsAndSettlingFramesAreNotJudged) {
  BackingStore store(540, 1080);
  store.SetPage(390, 844, 3);
  EXPECT_FALSE(Feed(store, 1000, 400)) << "a hidden page's gaps";
  EXPECT_FALSE(Feed(store, 40, BackingStore::kSettleFrames)) << "the first frames after a start";
  EXPECT_TRUE(Feed(store, 40, BackingStore::kWindow));
  // Right after the step the canvas is new: its first frames are slow for that alone.
  EXPECT_FALSE(Feed(store, 40, BackingStore::kSettleFrames + BackingStore::kWindow - 1));
}

TEST(BackingStore, APageThatIsAlreadyAtItsDevicePixelsHasNothingToGive) {
  BackingStore store(540, 1080);
  store.SetPage(390, 844, 1);
  EXPECT_FALSE(Feed(store, 40, 1000));
  EXPECT_EQ(store.Current(), (BackingStore::Size{390, 844}));
  EXPECT_DOUBLE_EQ(store.ViewScaleCap(), BackingStore::kMaxViewScale);
}

}  // namespace
