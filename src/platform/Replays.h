#pragma once
// Runs kept as replays, as the menus see them: the run that ended last, to watch again or to
// share, and the best run, which races along the run being played as a ghost.
#include <optional>
#include <string>

namespace eng {

class Replays {
 public:
  virtual ~Replays() = default;
  // A run has ended since the game started: it can be watched and shared.
  virtual bool HasLastRun() const = 0;
  // Plays the last run in place of the game once this frame is over; the game comes back as it
  // was when the run's playback ends or is left.
  virtual void WatchLastRun() = 0;
  // Keeps the last run as a file in the data folder and hands the share sheet the caption
  // with the run's link after it; false when there is no run or the file could not be kept.
  virtual bool ShareLastRun(const std::string& caption) = 0;
  // The best run's score as far into its run as the run being played is into its own (its
  // final score once it has ended there); nothing without a best run kept, or between runs.
  virtual std::optional<float> GhostScore() const = 0;
};

}  // namespace eng
