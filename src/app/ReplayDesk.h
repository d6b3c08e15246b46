#pragma once
// The player's replays, as the menus reach them: the run that ended last (to watch again, or
// to share as a file in the data folder and as a link the web page plays) and the best run,
// kept in the data folder with its ghost, which races along every later run.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/local/DataFolder.h"
#include "platform/Log.h"
#include "platform/Replays.h"
#include "platform/ShareSheet.h"
#include "replay/Ghost.h"
#include "replay/Replay.h"

namespace replay {
class Recorder;
}

namespace app {

class ReplayDesk : public eng::Replays {
 public:
  static constexpr const char* kFolder = "replays";
  static constexpr const char* kBestReplay = "best.swr";
  static constexpr const char* kBestGhost = "best-ghost.json";

  // page: where the web page's index.html is, for links ("" for a link relative to it).
  ReplayDesk(std::shared_ptr<backend::DataFolder> folder, eng::Log& log, eng::ShareSheet* share, std::string page);

  // A run has been recorded whole; newBest: it beat the best score kept before it.
  void Recorded(const replay::Replay& run, const replay::Ghost& ghost, bool newBest);
  // The recorder of the run being played, for the ghost (null while none is followed).
  void Follow(const replay::Recorder* recorder) { recorder_ = recorder; }
  // The menu asked to watch the last run since this was last asked; the shell does it.
  bool TakeWatchRequest();
  const std::optional<replay::Replay>& LastRun() const { return last_; }
  const std::optional<replay::Ghost>& BestGhost() const { return bestGhost_; }
  // Runs after a file of the folder was replaced: the browser build persists it.
  void SetOnReplaced(std::function<void()> onReplaced) { onReplaced_ = std::move(onReplaced); }

  bool HasLastRun() const override { return last_.has_value(); }
  void WatchLastRun() override { watchAsked_ = last_.has_value(); }
  bool ShareLastRun(const std::string& caption) override;
  std::optional<float> GhostScore() const override;

 private:
  bool Keep(const std::string& name, const std::string& bytes);
  void LoadBest();

  std::shared_ptr<backend::DataFolder> folder_;
  eng::Log& log_;
  eng::ShareSheet* share_;
  std::string page_;
  std::optional<replay::Replay> last_;
  std::optional<replay::Ghost> bestGhost_;
  const replay::Recorder* recorder_ = nullptr;
  bool watchAsked_ = false;
  std::function<void()> onReplaced_;
};

}  // namespace app
