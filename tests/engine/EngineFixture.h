#pragma once
// A bare scene stepped at a fixed rate, and a component that writes what happens to it into
// a shared log, so tests can compare whole sequences of lifecycle events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace test {

using Log = std::vector<std::string>;

class Probe : public eng::Component {
 public:
  Probe(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
  void Awake() override { Note("Awake"); }
  void Start() override { Note("Start"); }
  void Update(float) override { Note("Update"); }
  void OnEnable() override { Note("Enable"); }
  void OnDisable() override { Note("Disable"); }

 private:
  void Note(const char* what) { log_->push_back(std::string(what) + ":" + name_); }
  Log* log_;
  std::string name_;
};

class SceneTest : public ::testing::Test {
 protected:
  eng::Scene scene{eng::Platform{}, 540, 1080};
  Log log;

  eng::GameObject* Object(const std::string& name, eng::GameObject* parent = nullptr, bool withProbe = true) {
    eng::GameObject* o = scene.CreateObject(name, parent);
    if (withProbe) o->AddComponent<Probe>(&log, name);
    return o;
  }
  void Step(int frames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) {
      scene.Tick(dt);
      scene.EndFrame();
    }
  }
  Log Take() {
    Log out;
    out.swap(log);
    return out;
  }
};

}  // namespace test
