/*
 * Keeps the last run in memory, and the best run's ghost both there and on disk. The constructor
 * reads the ghost back, Recorded replaces it when a lost run sets a new best, and GhostScore reads
 * it at the step of the recorder being followed. Files are written through Keep, which runs the
 * replaced hook once a file is in place.
 */
#include "app/ReplayDesk.h"

#include <cstdio>
#include <system_error>

#include "backend/local/AtomicFile.h"
#include "replay/Recorder.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayLink.h"

namespace app {

namespace {

std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

ReplayDesk::ReplayDesk(std::shared_ptr<backend::DataFolder> folder, eng::Log& log, eng::ShareSheet* share,
                       std::string page)
    : folder_(std::move(folder)), log_(log), share_(share), page_(std::move(page)) {
  LoadBest();
}

void ReplayDesk::LoadBest() {
  // The pointer is to Fs() but shares ownership of folder_, so the folder stays alive as long as
  // the file holds it.
  backend::AtomicFile file(folder_->Path() / kFolder / kBestGhost,
                           std::shared_ptr<backend::FileSystem>(folder_, &folder_->Fs()));
  const backend::AtomicFile::ReadResult read = file.Read(file.Path());
  // No file yet is normal and not logged; a failed read, or text that FromJson refuses, leaves
  // bestGhost_ empty and is.
  if (read.state == backend::AtomicFile::State::Missing) return;
  if (read.state == backend::AtomicFile::State::Ok) bestGhost_ = replay::Ghost::FromJson(read.text);
  // Only the ghost is lost: the best score itself lives in the progress record.
  if (!bestGhost_) log_.Error("replays: " + file.Path().string() + " is not a ghost this game wrote; no ghost is shown");
}

bool ReplayDesk::Keep(const std::string& name, const std::string& bytes) {
  if (!folder_->Writable()) return false;
  const std::filesystem::path dir = folder_->Path() / kFolder;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  backend::AtomicFile file(dir / name, std::shared_ptr<backend::FileSystem>(folder_, &folder_->Fs()));
  std::string error;
  const bool ok = file.Replace(bytes, &error, false);
  if (!error.empty()) log_.Error("replays: " + error);
  if (ok && onReplaced_) onReplaced_();
  return ok;
}

void ReplayDesk::Recorded(const replay::Replay& run, const replay::Ghost& ghost, bool newBest) {
  last_ = run;
  // last_ is already set, so a run that is no new best, or did not end as Lost, can still be
  // watched and shared.
  if (!newBest || run.end != replay::RunEnd::Lost) return;
  // Set whatever becomes of the two writes below: the ghost races for this session even if neither
  // file can be kept.
  bestGhost_ = ghost;
  Keep(kBestReplay, AsText(replay::ReplayCodec::Encode(run)));
  Keep(kBestGhost, ghost.ToJson());
}

bool ReplayDesk::TakeWatchRequest() {
  const bool asked = watchAsked_;
  watchAsked_ = false;
  return asked;
}

bool ReplayDesk::ShareLastRun(const std::string& caption) {
  if (!last_) return false;
  const std::vector<uint8_t> bytes = replay::ReplayCodec::Encode(*last_);
  // One file per run, named by its seed: sharing the same run twice keeps one copy.
  char name[40];
  // The seed is padded to 16 hex digits: 255 gives run-00000000000000ff.swr, 24 characters, well
  // inside the buffer.
  std::snprintf(name, sizeof name, "run-%016llx.swr", static_cast<unsigned long long>(last_->seed));
  if (!Keep(name, AsText(bytes))) {
    log_.Error("replays: the run could not be kept in " + (folder_->Path() / kFolder).string());
    return false;
  }
  // True means the file was kept; without a share sheet that is all that happens.
  if (share_ != nullptr) {
    share_->Share((folder_->Path() / kFolder / name).string(), "MyRun", caption + "\n" + replay::ReplayLink::Make(bytes, page_));
  }
  return true;
}

std::optional<float> ReplayDesk::GhostScore() const {
  if (!bestGhost_ || recorder_ == nullptr || !recorder_->Recording()) return std::nullopt;
  return bestGhost_->ScoreAt(recorder_->Step());
}

}  // namespace app
