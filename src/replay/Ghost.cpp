/*
 * Answers what the best run had scored at a given step, by straight lines between a table of one
 * score per second and the final score. The constructor trims the table to the run's length;
 * ToJson and FromJson carry the same four values, and FromJson checks them before it constructs.
 */
#include "replay/Ghost.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "replay/Replay.h"

namespace replay {

// A rate of 0 becomes 1, since both the resize and ScoreAt divide by it.
Ghost::Ghost(std::vector<float> perSecond, float final, uint32_t steps, uint32_t stepsPerSecond)
    : perSecond_(std::move(perSecond)), final_(final), steps_(steps), stepsPerSecond_(std::max(1u, stepsPerSecond)) {
  // A table longer than the run would put seconds after its end.
  perSecond_.resize(std::min<std::size_t>(perSecond_.size(), steps_ / stepsPerSecond_));
}

float Ghost::ScoreAt(uint32_t step) const {
  if (step >= steps_) return final_;
  const uint32_t second = step / stepsPerSecond_;
  const float from = second == 0 ? 0.0f : perSecond_[second - 1];
  // With 120 steps a second, 300 steps and a table of two, step 270 lies in second 2: it runs from
  // perSecond_[1] to final_ over the 60 steps left, so t is 30 / 60 = 0.5.
  const bool whole = second < perSecond_.size();
  const float to = whole ? perSecond_[second] : final_;
  const uint32_t span = whole ? stepsPerSecond_ : steps_ - second * stepsPerSecond_;
  const float t = static_cast<float>(step - second * stepsPerSecond_) / static_cast<float>(span);
  return from + (to - from) * t;
}

std::string Ghost::ToJson() const {
  nlohmann::json j;
  j["stepsPerSecond"] = stepsPerSecond_;
  j["steps"] = steps_;
  j["final"] = final_;
  j["perSecond"] = perSecond_;
  return j.dump();
}

std::optional<Ghost> Ghost::FromJson(const std::string& text) {
  // With exceptions off, bad text parses to a discarded value, which is not an object.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  const auto whole = [&](const char* key, uint32_t limit) -> std::optional<uint32_t> {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_unsigned() || it->get<uint64_t>() > limit) return std::nullopt;
    return static_cast<uint32_t>(it->get<uint64_t>());
  };
  const auto finite = [](const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); };
  const std::optional<uint32_t> rate = whole("stepsPerSecond", 100000);
  const std::optional<uint32_t> steps = whole("steps", kMaxRecordedSteps);
  const auto final = j.find("final");
  const auto table = j.find("perSecond");
  // The zero test on the rate must stay ahead of the division by it.
  if (!rate || *rate == 0 || !steps || final == j.end() || !finite(*final) || table == j.end() || !table->is_array() ||
      table->size() > *steps / *rate) {
    return std::nullopt;
  }
  std::vector<float> perSecond;
  perSecond.reserve(table->size());
  for (const nlohmann::json& v : *table) {
    if (!finite(v)) return std::nullopt;
    perSecond.push_back(v.get<float>());
  }
  return Ghost(std::move(perSecond), final->get<float>(), *steps, *rate);
}

}  // namespace replay
