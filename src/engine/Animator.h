#pragma once
// Animation controller as the game sees it: named triggers and booleans. The visual side
// (what a trigger looks like) is read by the scene's own drawing components through
// LastTrigger and TimeSinceTrigger. Re-activating the object returns it to its entry state.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"

namespace eng {

class Animator : public Component {
 public:
  // Room for the names a controller uses, so a trigger first set late in play allocates
  // nothing.
  Animator() {
    bools_.reserve(kReservedNames);
    triggers_.reserve(kReservedNames);
  }
  void SetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  int TriggerCount(std::string_view name) const;
  const std::string& LastTrigger() const { return lastTrigger_; }
  float TimeSinceTrigger() const { return sinceTrigger_; }
  // Entry state: no trigger, every boolean false.
  void Rebind();

  void Update(float dt) override { sinceTrigger_ += dt; }
  // The clock since the last trigger is read by drawing alone; triggers and booleans are
  // set and read outside the frame step.
  bool OnlyShows() const override { return true; }
  void OnEnable() override { Rebind(); }

 private:
  static constexpr std::size_t kReservedNames = 8;
  std::vector<std::pair<std::string, bool>> bools_;
  std::vector<std::pair<std::string, int>> triggers_;
  std::string lastTrigger_;
  float sinceTrigger_ = 1e9f;
};

}  // namespace eng
