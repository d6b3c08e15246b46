#pragma once
// The folder that the local stores keep their files in, held for the game's life by an
// advisory lock (flock on "shardwick.lock"). Only the game holding the lock writes there: a
// second game on the same folder reads what is stored and plays on without storing, so neither
// can overwrite the other's newer progress with its own stale copy. A lock that cannot be taken
// at all (its name a folder or a link, no permission) guards nothing: the game stores nothing
// then either, and says so.
#include <filesystem>
#include <memory>
#include <string>

#include "backend/local/FileSystem.h"
#include "platform/Log.h"

namespace backend {

class DataFolder {
 public:
  static constexpr const char* kLockName = "shardwick.lock";

  // Creates the folder if needed and tries the lock once; it never waits for it. heldBy names
  // who is known to store there already (the browser build's other tab, which no file lock
  // can see): the folder is then read only, without trying the lock.
  DataFolder(std::filesystem::path path, eng::Log& log, std::shared_ptr<FileSystem> fs = nullptr,
             const std::string& heldBy = "");
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  FileSystem& Fs() { return *fs_; }
  // False while another game holds the folder, or when its lock cannot be taken: nothing may
  // be written there then.
  bool Writable() const { return writable_; }
  // The lock could not be taken (its file cannot be opened or locked): unlike a second game's
  // stay, which is by design, every store the game makes counts as failed.
  bool LockRefused() const { return lockRefused_; }

 private:
  void Lock(eng::Log& log);

  std::filesystem::path path_;
  std::shared_ptr<FileSystem> fs_;
  int lockFd_ = -1;
  bool writable_ = true;
  bool lockRefused_ = false;
};

}  // namespace backend
