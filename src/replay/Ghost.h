#pragma once
// The best run as it raced: its score at each whole second and at its end, to show beside the
// run being played where that run stood at the same moment. Kept as JSON beside its replay.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace replay {

class Ghost {
 public:
  Ghost() = default;
  // perSecond[i]: the score after step (i + 1) * stepsPerSecond; final: at step `steps`.
  Ghost(std::vector<float> perSecond, float final, uint32_t steps, uint32_t stepsPerSecond);

  // Straight between the seconds it knows, so it climbs as smoothly as the score it races;
  // past its end, its final score.
  float ScoreAt(uint32_t step) const;
  float Final() const { return final_; }
  uint32_t Steps() const { return steps_; }

  std::string ToJson() const;
  // Nothing for text that is not a ghost this game wrote: a damaged file shows no ghost.
  static std::optional<Ghost> FromJson(const std::string& text);

 private:
  std::vector<float> perSecond_;
  float final_ = 0;
  uint32_t steps_ = 0;
  uint32_t stepsPerSecond_ = 1;
};

}  // namespace replay
