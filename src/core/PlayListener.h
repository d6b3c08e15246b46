#pragma once
// The presses that change a run, as the game applies them, for whoever records runs: a run is
// its seed, its starting state and these, step by step.
#include <cstdint>

namespace sw {

class GameCore;

// Stored in replays (three bits): add at the end, never renumber.
enum class PlayAction : uint8_t {
  Left = 0,    // a throw to the left
  Right = 1,   // a throw to the right
  Pause = 2,   // the run paused (a key, the pause button or the window losing focus)
  Resume = 3,  // the pause card's Resume
  Menu = 4,    // the pause card's Menu: the run ends
};
constexpr int kPlayActionCount = 5;

class PlayListener {
 public:
  virtual ~PlayListener() = default;
  // The start press was taken: the run's field has just been laid out.
  virtual void RunStarted() = 0;
  virtual void Applied(PlayAction action) = 0;
  // The run is lost (or left from the pause card); GameCore still holds its result.
  virtual void RunEnding(const GameCore& core) = 0;
};

}  // namespace sw
