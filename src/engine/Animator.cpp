/*
 * Keeps named booleans and trigger counts in small lists searched from the front. A name is added
 * when first set, and reading one that was never set gives false or 0.
 */
#include "engine/Animator.h"

namespace eng {

void Animator::SetTrigger(std::string_view name) {
  lastTrigger_.assign(name.data(), name.size());
  sinceTrigger_ = 0;
  for (auto& [key, count] : triggers_) {
    if (key == name) {
      ++count;
      return;
    }
  }
  triggers_.emplace_back(std::string(name), 1);
}

void Animator::SetBool(std::string_view name, bool value) {
  for (auto& [key, v] : bools_) {
    if (key == name) {
      v = value;
      return;
    }
  }
  bools_.emplace_back(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
  for (const auto& [key, v] : bools_) {
    if (key == name) return v;
  }
  return false;
}

int Animator::TriggerCount(std::string_view name) const {
  for (const auto& [key, count] : triggers_) {
    if (key == name) return count;
  }
  return 0;
}

// Trigger counts are a history of what was asked, not state, so they survive a rebind.
void Animator::Rebind() {
  // The huge clock value makes the last trigger look long past. Boolean names keep their entries,
  // so setting them again adds nothing.
  lastTrigger_.clear();
  sinceTrigger_ = 1e9f;
  for (auto& entry : bools_) entry.second = false;
}

}  // namespace eng
