#pragma once
// The folder that the local stores keep their files in, held for the game's life by an
// advisory lock (flock on "shardwick.lock"). Only the game holding the lock writes there: a
// second game on the same folder reads what is stored and plays on without storing, so neither
// can overwrite the other's newer progress with its own stale copy.
#include <filesystem>
#include <memory>

#include "backend/local/FileSystem.h"
#include "platform/Log.h"

namespace backend {

class DataFolder {
 public:
  static constexpr const char* kLockName = "shardwick.lock";

  // Creates the folder if needed and tries the lock once; it never waits for it.
  DataFolder(std::filesystem::path path, eng::Log& log, std::shared_ptr<FileSystem> fs = nullptr);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  FileSystem& Fs() { return *fs_; }
  // False while another game holds the folder: nothing may be written there then.
  bool Writable() const { return writable_; }

 private:
  void Lock(eng::Log& log);

  std::filesystem::path path_;
  std::shared_ptr<FileSystem> fs_;
  int lockFd_ = -1;
  bool writable_ = true;
};

}  // namespace backend
