#include "engine/Button.h"

#include "EngineFixture.h"
#include "engine/Image.h"

namespace {

using test::Log;

class Recorder : public eng::Component, public eng::PointerHandler {
 public:
  Recorder(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
  void OnPointerDown(const eng::PointerEvent&) override { log_->push_back("down:" + name_); }
  void OnPointerUp(const eng::PointerEvent&) override { log_->push_back("up:" + name_); }
  void OnPointerExit(const eng::PointerEvent&) override { log_->push_back("exit:" + name_); }

 private:
  Log* log_;
  std::string name_;
};

// Images are 2 x 2 world units; "back" and "front" overlap around x = 1.
class Pointer : public test::SceneTest {
 protected:
  eng::GameObject* Widget(const std::string& name, eng::Vec2 at, int order, bool button = true) {
    eng::GameObject* o = scene.CreateObject(name);
    o->SetPosition({at.x, at.y, 0});
    auto* img = o->AddComponent<eng::Image>();
    img->size = {2, 2};
    img->sortingOrder = order;
    o->AddComponent<Recorder>(&log, name);
    if (button) o->AddComponent<eng::Button>()->onClick.Subscribe([this, name] { log.push_back("click:" + name); });
    return o;
  }
  eng::Vec2 Pixel(eng::Vec2 world) const { return scene.MainCamera().WorldToPixel(world); }
};

TEST_F(Pointer, PressGoesToTheTopmostImageCatchingTouches) {
  struct Case {
    bool frontCatches;
    int frontOrder;
    const char* expected;
  };
  const Case cases[] = {{true, 1000, "front"}, {true, 999, "back"}, {false, 1000, "back"}};
  for (const Case& c : cases) {
    eng::Scene s(eng::Platform{}, 540, 1080);
    Log got;
    eng::GameObject* objs[2];
    const char* names[2] = {"back", "front"};
    for (int i = 0; i < 2; ++i) {
      objs[i] = s.CreateObject(names[i]);
      objs[i]->SetPosition({i * 1.0f, 5, 0});
      objs[i]->AddComponent<eng::Image>()->size = {2, 2};
      objs[i]->AddComponent<Recorder>(&got, names[i]);
    }
    objs[0]->GetComponent<eng::Image>()->sortingOrder = 1000;
    objs[1]->GetComponent<eng::Image>()->sortingOrder = c.frontOrder;
    objs[1]->GetComponent<eng::Image>()->raycastTarget = c.frontCatches;
    s.Begin();
    s.TapWorld({0.5f, 5});
    EXPECT_EQ(got, (Log{std::string("down:") + c.expected, std::string("up:") + c.expected}));
  }
}

TEST_F(Pointer, TapClicksAnInteractableButtonOnly) {
  eng::GameObject* ok = Widget("ok", {-1.5f, 5}, 1000);
  eng::GameObject* off = Widget("off", {1.5f, 5}, 1000);
  off->GetComponent<eng::Button>()->interactable = false;
  scene.Begin();
  scene.TapWorld({-1.5f, 5});
  scene.TapWorld({1.5f, 5});
  scene.TapWorld({0, 0});
  ok->SetActive(false);
  scene.TapWorld({-1.5f, 5});
  EXPECT_EQ(Take(), (Log{"down:ok", "up:ok", "click:ok", "down:off", "up:off"}));
}

// A button slid off the screen keeps catching touches where it stands; a press aimed there
// (a script or a key standing in for a tap) is off the screen and must reach nothing.
TEST_F(Pointer, APressOffTheScreenReachesNothing) {
  const float halfW = scene.MainCamera().HalfWidth();
  Widget("parked", {-2 * halfW, 5}, 1000);
  Widget("edge", {halfW - 0.5f, 5}, 1000);
  scene.Begin();
  scene.TapWorld({-2 * halfW, 5});
  EXPECT_EQ(scene.PressTarget(Pixel({-2 * halfW, 5})), nullptr);
  scene.TapWorld({halfW - 0.1f, 5});  // the part of "edge" still on the screen
  EXPECT_EQ(Take(), (Log{"down:edge", "up:edge", "click:edge"}));
}

//   pointer              events
//   down on A            A down
//   moves within A       -
//   moves off A          A exit (once)
//   up off A             A up, no click
TEST_F(Pointer, DragOffThenReleaseSendsExitAndDoesNotClick) {
  Widget("A", {0, 5}, 1000);
  scene.Begin();
  scene.PointerDown(Pixel({0, 5}));
  scene.PointerMove(Pixel({0.5f, 5}));
  scene.PointerMove(Pixel({3, 5}));
  scene.PointerMove(Pixel({4, 5}));
  scene.PointerUp(Pixel({4, 5}));
  EXPECT_EQ(Take(), (Log{"down:A", "exit:A", "up:A"}));
}

//   fingers              events
//   1 down on L          L down
//   2 down on R          R down (L stays pressed)
//   1 moves off L        L exit
//   2 up on R            R up, R click
//   1 up off L           L up, no click
//   3 up (never down)    -
TEST_F(Pointer, EachFingerHoldsItsOwnPress) {
  Widget("L", {-1.5f, 5}, 1000);
  Widget("R", {1.5f, 5}, 1000);
  scene.Begin();
  scene.PointerDown(Pixel({-1.5f, 5}), 1);
  scene.PointerDown(Pixel({1.5f, 5}), 2);
  scene.PointerMove(Pixel({0, 0}), 1);
  scene.PointerUp(Pixel({1.5f, 5}), 2);
  scene.PointerUp(Pixel({0, 0}), 1);
  scene.PointerUp(Pixel({1.5f, 5}), 3);
  EXPECT_EQ(Take(), (Log{"down:L", "down:R", "exit:L", "up:R", "click:R", "up:L"}));
}

TEST_F(Pointer, FingersBeyondTheLimitAreIgnoredAndFreedSlotsAreReused) {
  Widget("A", {0, 5}, 1000);
  scene.Begin();
  for (int f = 0; f < eng::Scene::kMaxPointers; ++f) scene.PointerDown(Pixel({0, 5}), f);
  Take();
  scene.PointerDown(Pixel({0, 5}), 99);
  scene.PointerUp(Pixel({0, 5}), 99);
  EXPECT_TRUE(Take().empty());
  scene.PointerUp(Pixel({0, 5}), 0);
  scene.PointerDown(Pixel({0, 5}), 99);
  scene.PointerUp(Pixel({0, 5}), 99);
  EXPECT_EQ(Take(), (Log{"up:A", "click:A", "down:A", "up:A", "click:A"}));
  // A negative number is no pointer, and must not be taken for a free slot.
  scene.PointerUp(Pixel({0, 5}), -1);
  scene.PointerDown(Pixel({0, 5}), -1);
  scene.PointerUp(Pixel({0, 5}), -1);
  EXPECT_TRUE(Take().empty());
}

// The click's moment, by the button's mode: on the release over it, or at once on the press
// (and then never again on the release, wherever it happens).
TEST_F(Pointer, AButtonClicksOnTheReleaseOrOnThePressAsItsModeSays) {
  struct Case {
    eng::Button::ClickOn mode;
    eng::Vec2 releaseAt;
    Log afterDown, afterUp;
  };
  using M = eng::Button::ClickOn;
  const Case cases[] = {
      {M::Release, {0, 5}, {"down:A"}, {"down:A", "up:A", "click:A"}},
      {M::Release, {4, 5}, {"down:A"}, {"down:A", "up:A"}},
      {M::Press, {0, 5}, {"down:A", "click:A"}, {"down:A", "click:A", "up:A"}},
      {M::Press, {4, 5}, {"down:A", "click:A"}, {"down:A", "click:A", "up:A"}},
  };
  for (const Case& c : cases) {
    eng::Scene s(eng::Platform{}, 540, 1080);
    Log got;
    eng::GameObject* o = s.CreateObject("A");
    o->SetPosition({0, 5, 0});
    o->AddComponent<eng::Image>()->size = {2, 2};
    o->AddComponent<Recorder>(&got, "A");
    auto* button = o->AddComponent<eng::Button>();
    button->clickOn = c.mode;
    button->onClick.Subscribe([&got] { got.push_back("click:A"); });
    s.Begin();
    s.PointerDown(s.MainCamera().WorldToPixel({0, 5}));
    EXPECT_EQ(got, c.afterDown) << static_cast<int>(c.mode);
    s.PointerUp(s.MainCamera().WorldToPixel(c.releaseAt));
    EXPECT_EQ(got, c.afterUp) << static_cast<int>(c.mode);
  }
}

TEST_F(Pointer, EventsGoToEveryHandlerOfTheNearestObjectThatHasOne) {
  eng::GameObject* parent = scene.CreateObject("parent");
  parent->AddComponent<Recorder>(&log, "parent");
  parent->AddComponent<Recorder>(&log, "parent2");
  eng::GameObject* icon = scene.CreateObject("icon", parent);
  icon->SetPosition({0, 5, 0});
  icon->AddComponent<eng::Image>();
  scene.Begin();
  scene.TapWorld({0, 5});
  EXPECT_EQ(Take(), (Log{"down:parent", "down:parent2", "up:parent", "up:parent2"}));
}

TEST_F(Pointer, ImageHitAreaFollowsPositionAndScale) {
  eng::GameObject* o = Widget("A", {1, 4}, 1000, false);
  o->SetLocalScale({2, 0.5f, 1});
  scene.Begin();
  const auto* img = o->GetComponent<eng::Image>();
  EXPECT_EQ(scene.HitTest({2.9f, 4.4f}), img);
  EXPECT_EQ(scene.HitTest({3.1f, 4}), nullptr);
  EXPECT_EQ(scene.HitTest({1, 4.6f}), nullptr);
}

}  // namespace
