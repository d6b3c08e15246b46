#include "backend/local/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>

#include "backend/local/PosixFileSystem.h"

namespace backend {
namespace fs = std::filesystem;

DataFolder::DataFolder(fs::path path, eng::Log& log, std::shared_ptr<FileSystem> fileSystem)
    : path_(std::move(path)), fs_(fileSystem ? std::move(fileSystem) : std::make_shared<PosixFileSystem>()) {
  std::error_code ec;
  fs::create_directories(path_, ec);
  if (ec) log.Error("data folder: cannot create " + path_.string() + ": " + ec.message());
  Lock(log);
}

DataFolder::~DataFolder() {
  // Closing the descriptor releases the lock.
  if (lockFd_ >= 0) fs_->Close(lockFd_);
}

void DataFolder::Lock(eng::Log& log) {
  const fs::path lockPath = path_ / kLockName;
  lockFd_ = fs_->Open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd_ < 0) {
    // A folder where not even the lock file can be made will refuse the stores too; they
    // report that themselves.
    return;
  }
  if (fs_->Flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return;
  if (errno == EWOULDBLOCK) {
    writable_ = false;
    log.Error("data folder " + path_.string() +
              " is in use by another game; this one plays on without storing anything there");
    return;
  }
  // File systems without flock: go on unguarded rather than never storing.
  log.Error("data folder: cannot lock " + lockPath.string() + ": " + std::strerror(errno) +
            "; a second game on this folder would not be noticed");
}

}  // namespace backend
