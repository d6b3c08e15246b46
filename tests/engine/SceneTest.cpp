/*
 * Checks the order in which the scene wakes, enables, starts, updates and disables components, and
 * what happens when objects are activated, added or destroyed in between. Probes write each
 * notification with their name to a shared log, and Take returns that log and empties it, so each
 * expectation covers only what happened since the previous Take. Further tests cover looking up
 * objects by name, the order of renderers, and the scene's teardown.
 */
#include "engine/Scene.h"

#include "EngineFixture.h"
#include "engine/Image.h"

namespace {

using test::Log;
using test::Probe;

class Lifecycle : public test::SceneTest {};

TEST_F(Lifecycle, BeginAwakesEveryActiveObjectThenStartsThem) {
  Object("A");
  Object("B");
  Object("C")->SetActive(false);
  scene.Begin();
  // Each component is enabled right after its own Awake, but no Start runs before all active
  // objects are awake, so a Start may rely on the others. The inactive C gets no call at all.
  EXPECT_EQ(Take(), (Log{"Awake:A", "Enable:A", "Awake:B", "Enable:B", "Start:A", "Start:B"}));
  Step(1);
  EXPECT_EQ(Take(), (Log{"Update:A", "Update:B"}));
}

// Begun a component per call, the scene sees the same order as in one Begin, components that
// an Awake adds included.
TEST_F(Lifecycle, BeginInPartsKeepsTheOrderOfOneBegin) {
  struct Adder : eng::Component {
    Log* log = nullptr;
    void Awake() override { gameObject()->AddComponent<Probe>(log, "Added"); }
  };
  Object("A");
  scene.CreateObject("X")->AddComponent<Adder>()->log = &log;
  Object("B");
  Object("C")->SetActive(false);
  // The callback answers false, so each call stops after a small piece of work and returns true
  // while some is left. Counting from 1 includes the last call, the one that returns false.
  int calls = 1;
  while (scene.BeginSome([] { return false; })) ++calls;
  // Added is woken as it is made, and started in creation order, after B.
  EXPECT_EQ(Take(), (Log{"Awake:A", "Enable:A", "Awake:Added", "Enable:Added", "Awake:B", "Enable:B", "Start:A",
                         "Start:B", "Start:Added"}));
  // Shows that the work was really spread over several calls.
  EXPECT_GT(calls, 4);
  EXPECT_FALSE(scene.BeginSome([] { return true; }));
  scene.Begin();
  EXPECT_TRUE(Take().empty()) << "begun once";
  Step(1);
  EXPECT_EQ(Take(), (Log{"Update:A", "Update:B", "Update:Added"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesOnActivationAndStartsBeforeItsFirstUpdate) {
  eng::GameObject* parent = Object("P", nullptr, false);
  Object("C", parent);
  parent->SetActive(false);
  scene.Begin();
  Step(2);
  EXPECT_TRUE(Take().empty());
  // Awake and Enable run inside SetActive itself, while Start waits for the next frame, just ahead
  // of the first Update.
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Log{"Awake:C", "Enable:C"}));
  Step(1);
  EXPECT_EQ(Take(), (Log{"Start:C", "Update:C"}));
  // Switching off and on again brings only Disable and Enable; Awake and Start are not repeated.
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Log{"Disable:C", "Enable:C"}));
}

TEST_F(Lifecycle, ComponentAddedDuringAFrameFirstUpdatesNextFrame) {
  struct Spawner : eng::Component {
    Log* log = nullptr;
    bool spawned = false;
    void Update(float) override {
      // Adds to the object while the scene is walking through the updates. The new component wakes
      // at once, but this frame's walk must not reach it.
      if (!spawned) gameObject()->AddComponent<Probe>(log, "New");
      spawned = true;
    }
  };
  eng::GameObject* o = scene.CreateObject("o");
  o->AddComponent<Spawner>()->log = &log;
  scene.Begin();
  Step(1);
  EXPECT_EQ(Take(), (Log{"Awake:New", "Enable:New"}));
  Step(1);
  EXPECT_EQ(Take(), (Log{"Start:New", "Update:New"}));
}

// Objects that sat inactive for frames come back to their creation place in the frame's
// walk: one activated by a component before it in that order updates in the same frame, one
// placed before the activating component waits for the next.
TEST_F(Lifecycle, ReactivatedObjectsUpdateInCreationOrder) {
  struct Switch : eng::Component {
    std::vector<eng::GameObject*> targets;
    int frame = 0;
    void Update(float) override {
      // Acts only in its third update, after the other two objects have been inactive for a whole
      // frame.
      if (++frame != 3) return;
      for (eng::GameObject* t : targets) t->SetActive(true);
    }
  };
  eng::GameObject* early = Object("early");
  auto* sw = scene.CreateObject("switch")->AddComponent<Switch>();
  eng::GameObject* late = Object("late");
  // Listed against the creation order, so that the order of the calls to SetActive and the order
  // of updates can be told apart.
  sw->targets = {late, early};
  scene.Begin();
  Step(1);
  early->SetActive(false);
  late->SetActive(false);
  Step(1);
  Take();
  Step(1);
  // Enable follows the order of the calls. In this frame's walk late still lies ahead and updates,
  // while the place of early has already been passed.
  EXPECT_EQ(Take(), (Log{"Enable:late", "Enable:early", "Update:late"}));
  Step(1);
  EXPECT_EQ(Take(), (Log{"Update:early", "Update:late"}));
  late->SetActive(false);
  early->SetActive(false);
  Step(2);
  // Activated between frames and again in reverse, yet both update in creation order.
  late->SetActive(true);
  early->SetActive(true);
  Take();
  Step(1);
  EXPECT_EQ(Take(), (Log{"Update:early", "Update:late"}));
}

TEST_F(Lifecycle, InstantiateAwakesOnlyOnceTheWholeTreeIsBuilt) {
  struct SeesChild : eng::Component {
    bool sawChild = false;
    void Awake() override { sawChild = gameObject()->FindChild("child") != nullptr; }
  };
  scene.Begin();
  SeesChild* seen = nullptr;
  eng::GameObject* root = scene.Instantiate([&](eng::Scene& s, eng::GameObject* parent) {
    eng::GameObject* r = s.CreateObject("root", parent);
    seen = r->AddComponent<SeesChild>();
    r->AddComponent<Probe>(&log, "root");
    s.CreateObject("child", r)->AddComponent<Probe>(&log, "child");
    // The scene has begun, so a component added outside Instantiate would wake at once; inside the
    // builder nothing may wake yet.
    EXPECT_TRUE(log.empty());
    return r;
  });
  ASSERT_NE(root, nullptr);
  // The child was made after this component, so Awake could see it only because it was put off
  // until the builder returned.
  EXPECT_TRUE(seen->sawChild);
  EXPECT_EQ(Take(), (Log{"Awake:root", "Enable:root", "Awake:child", "Enable:child"}));
}

TEST_F(Lifecycle, EnableAndDestroyNotifyOnceAndDestroyedComponentsAreGone) {
  eng::GameObject* o = Object("A");
  auto* probe = o->GetComponent<Probe>();
  scene.Begin();
  Take();
  probe->SetEnabled(false);
  // Disabling what is already disabled must not notify again, and the frame stepped while disabled
  // logs no Update.
  probe->SetEnabled(false);
  Step(1);
  probe->SetEnabled(true);
  EXPECT_EQ(Take(), (Log{"Disable:A", "Enable:A"}));
  probe->Destroy();
  // A second Destroy has no effect: the log holds a single Disable.
  probe->Destroy();
  Step(1);
  EXPECT_EQ(Take(), (Log{"Disable:A"}));
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
  // The pointer is used after a further frame has run, so a destroyed component must stay readable
  // at least this long.
  EXPECT_FALSE(probe->IsActiveAndEnabled());
}

TEST_F(Lifecycle, FindReturnsTheFirstActiveObjectOfThatName) {
  eng::GameObject* first = Object("twin", nullptr, false);
  eng::GameObject* second = Object("twin", nullptr, false);
  EXPECT_EQ(scene.Find("twin"), first);
  // Find passes over the inactive object and goes on to the next one of that name.
  first->SetActive(false);
  EXPECT_EQ(scene.Find("twin"), second);
  EXPECT_EQ(scene.Find("none"), nullptr);
}

TEST_F(Lifecycle, RenderersAreCollectedBySortingOrderThenCreation) {
  struct Case {
    const char* name;
    int order;
    bool active;
  };
  // The order of creation differs from the sorting order, and the pairs with equal order show that
  // ties keep the order of creation. The hidden image would come between a2 and b if inactive
  // objects were collected.
  const Case cases[] = {{"ui", eng::Renderer::kUiOrder, true}, {"b", 5, true}, {"a", 0, true},
                        {"hidden", 1, false},                  {"b2", 5, true}, {"a2", 0, true}};
  for (const Case& c : cases) {
    eng::GameObject* o = scene.CreateObject(c.name);
    o->AddComponent<eng::Image>()->sortingOrder = c.order;
    o->SetActive(c.active);
  }
  scene.Begin();
  std::vector<eng::Renderer*> list;
  scene.CollectRenderers(list);
  std::vector<std::string> names;
  for (eng::Renderer* r : list) names.push_back(r->gameObject()->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "a2", "b", "b2", "ui"}));
}

TEST_F(Lifecycle, TeardownRunsAfterRoutinesHaveStopped) {
  bool routineRan = false;
  // Starts at -1, so the 0 expected at the end also proves that the teardown ran.
  int runningAtTeardown = -1;
  {
    eng::Scene s(eng::Platform{}, 100, 100);
    auto* c = s.CreateObject("o")->AddComponent<Probe>(&log, "o");
    s.Begin();
    c->StartRoutine([](bool* ran) -> eng::Routine {
      // Far longer than the scene lives, so the routine is still waiting when the scene is
      // destroyed.
      co_await eng::Wait(100);
      *ran = true;
    }(&routineRan));
    // Runs while s is being destroyed at the end of the block. It asks the scene for its routines,
    // so the scheduler must still exist then but have nothing running.
    s.AddTeardown([&s, &runningAtTeardown] { runningAtTeardown = s.Routines().RunningCount(); });
  }
  EXPECT_EQ(runningAtTeardown, 0);
  EXPECT_FALSE(routineRan);
}

}  // namespace
