// The two throw buttons as a player meets them in the real scene: each takes its whole half
// of the screen below the score, and throws on the press.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameCore.h"
#include "engine/GameObject.h"
#include "support/SceneFixture.h"
#include "throwing/ThrowObject.h"
#include "throwing/ThrowObjectController.h"

namespace test {
namespace {

class ThrowButtons : public SceneFixture {
 protected:
  void StartRun() {
    prefs.SetString("Tutorial", "Success");
    Build();
    Tap("startButton");
    Step(1.0);
    ASSERT_TRUE(sw::GameCore::instance->isStartGame);
  }
  // The side of each star in flight, in pool order.
  std::vector<int> Flying() const {
    std::vector<int> sides;
    for (const sw::ThrowObject* star : sw::ThrowObjectController::instance->throwOBJ) {
      if (star->gameObject()->ActiveSelf()) sides.push_back(star->Scale);
    }
    return sides;
  }
};

// Pixels of the 540 x 1080 screen: the score band is the top 1.9 of 11.2 units (183 px).
TEST_F(ThrowButtons, APressAnywhereOnAHalfBelowTheScoreThrowsToThatSideAtOnce) {
  struct Case {
    const char* where;
    eng::Vec2 pixel;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"upper left", {40, 200}, {-1}},     {"upper right", {500, 200}, {1}},
      {"middle left", {200, 540}, {-1}},   {"lower right", {300, 1000}, {1}},
      {"in the score band", {270, 60}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    StartRun();
    scene->PointerDown(c.pixel);
    EXPECT_EQ(Flying(), c.expected) << "on the press, before any release";
    scene->PointerUp(c.pixel);
    EXPECT_EQ(Flying(), c.expected) << "the release throws nothing more";
    scene.reset();
  }
}

}  // namespace
}  // namespace test
