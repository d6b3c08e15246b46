#pragma once
// One recorded run: its seed, the starting state that changes play, and every press that
// changed it, by simulation step; a play-state hash each second lets a playback say where it
// first went another way. Data only: the codec reads and writes it, the verifier plays it.
#include <cstdint>
#include <vector>

#include "core/PlayListener.h"

namespace replay {

// What the simulation is: bump it with any change that alters a replay's result (rules,
// timings, the random mapping, the step), so old replays are refused instead of played wrong.
// 2: a resumed run counts 3-2-1 before it goes on.
// 3: routines due in the same step resume in the order they were started.
constexpr uint32_t kGameBuild = 3;
// The layout of the file itself.
constexpr uint8_t kFormatVersion = 1;
constexpr int kStepsPerSecond = 120;
constexpr int kActionBits = 3;
// The longest run a replay holds (two hours of steps); a recording is cut there.
constexpr uint32_t kMaxRecordedSteps = 2u * 3600u * kStepsPerSecond;
static_assert(sw::kPlayActionCount <= (1 << kActionBits));

struct StartState {
  bool tutorialDone = true;
  uint8_t indexSprite = 0;
  uint8_t indexTail = 0;
  bool operator==(const StartState&) const = default;
};

struct Press {
  uint32_t step = 0;  // steps since the start press
  sw::PlayAction action = sw::PlayAction::Left;
  bool operator==(const Press&) const = default;
};

enum class RunEnd : uint8_t {
  Stopped = 0,  // the recording stopped with the run still going (the game closed)
  Lost = 1,     // the run ended: the last life, or Menu on the pause card
};

struct Replay {
  uint32_t gameBuild = kGameBuild;
  uint32_t stepsPerSecond = kStepsPerSecond;
  uint64_t seed = 0;  // the run's play stream
  StartState start;
  std::vector<Press> presses;  // in step order
  // Steps played whole. A lost run ended in the tick of step `steps` (or by a press before
  // it); a stopped recording ended just before that tick.
  uint32_t steps = 0;
  RunEnd end = RunEnd::Stopped;
  // hashes[i]: the play state after step (i + 1) * stepsPerSecond.
  std::vector<uint32_t> hashes;
  uint32_t endHash = 0;  // the play state when the run ended or the recording stopped
  bool operator==(const Replay&) const = default;
};

}  // namespace replay
