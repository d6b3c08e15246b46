/*
 * Checks what stays behind when an owner goes away: the static instance pointer of a singleton
 * component when its scene is destroyed, and an event's subscribers when their connection objects
 * end. The scenes are held by unique_ptr so that a test can pick the moment and the order of their
 * destruction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneSingleton.h"

namespace {

class Keeper : public eng::SceneSingleton<Keeper> {
 public:
  // With no argument, Register keeps the instance already there and a later component destroys
  // itself.
  void Awake() override { Register(); }
};

class Latest : public eng::SceneSingleton<Latest> {
 public:
  // Here the later component becomes the instance, and the earlier one lives on without being it.
  void Awake() override { Register(Second::TakesOver); }
};

std::unique_ptr<eng::Scene> NewScene() { return std::make_unique<eng::Scene>(eng::Platform{}, 540, 1080); }

TEST(SceneSingletonTest, TheFirstStaysAndTheSecondRemovesItselfUnlessItsClassLetsItTakeOver) {
  auto scene = NewScene();
  Keeper* first = scene->CreateObject("a")->AddComponent<Keeper>();
  Keeper* second = scene->CreateObject("b")->AddComponent<Keeper>();
  Latest* old = scene->CreateObject("c")->AddComponent<Latest>();
  Latest* newer = scene->CreateObject("d")->AddComponent<Latest>();
  // Awake runs in creation order, so a registers before b, and c before d.
  scene->Begin();
  EXPECT_EQ(Keeper::instance, first);
  EXPECT_TRUE(second->Destroyed());
  EXPECT_EQ(Latest::instance, newer);
  EXPECT_FALSE(old->Destroyed());
  scene.reset();
  EXPECT_EQ(Keeper::instance, nullptr);
  EXPECT_EQ(Latest::instance, nullptr);
}

// A scene that outlives the next one's start must not clear the newer scene's instance.
TEST(SceneSingletonTest, ALateTeardownLeavesANewerScenesInstance) {
  auto older = NewScene();
  older->CreateObject("a")->AddComponent<Keeper>();
  older->Begin();
  // Without this the newer scene's Keeper would count as the second one and remove itself.
  Keeper::instance = nullptr;  // as if the older scene had let go of it
  auto newer = NewScene();
  Keeper* current = newer->CreateObject("a")->AddComponent<Keeper>();
  newer->Begin();
  // The older Keeper is no longer the instance, so its end may clear the pointer only after
  // comparing it with itself.
  older.reset();
  EXPECT_EQ(Keeper::instance, current);
  newer.reset();
  EXPECT_EQ(Keeper::instance, nullptr);
}

TEST(ConnectionTest, ASubscriberThatGoesIsNeverCalledAgain) {
  eng::Event<int> list;
  std::vector<int> calls;
  auto kept = std::make_unique<eng::Connection>(list.Connect([&calls](int v) { calls.push_back(v); }));
  {
    eng::Connection gone = list.Connect([&calls](int v) { calls.push_back(100 + v); });
    list.Invoke(1);
  }
  list.Invoke(2);
  // The move hands over the subscription, so destroying the emptied source must not end it: 3
  // still arrives, and 4 does not after the disconnect.
  eng::Connection moved = std::move(*kept);
  kept.reset();
  list.Invoke(3);
  moved.Disconnect();
  list.Invoke(4);
  EXPECT_EQ(calls, (std::vector<int>{1, 101, 2, 3}));
  EXPECT_EQ(list.Count(), 0u);
}

TEST(ConnectionTest, AClearedListLeavesItsConnectionsHarmless) {
  eng::Event<int> list;
  int calls = 0;
  eng::Connection c = list.Connect([&calls](int) { ++calls; });
  list.Clear();
  eng::Connection later = list.Connect([&calls](int) { calls += 10; });
  // Had the id been given out again after Clear, this would remove the later subscriber and calls
  // would stay 0.
  c.Disconnect();  // its id is gone: the later subscriber stays
  list.Invoke(0);
  EXPECT_EQ(calls, 10);
}

}  // namespace
