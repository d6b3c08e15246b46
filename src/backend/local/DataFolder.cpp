#include "backend/local/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>

#include "backend/local/PosixFileSystem.h"

namespace backend {
namespace fs = std::filesystem;

DataFolder::DataFolder(fs::path path, eng::Log& log, std::shared_ptr<FileSystem> fileSystem, const std::string& heldBy)
    : path_(std::move(path)), fs_(fileSystem ? std::move(fileSystem) : std::make_shared<PosixFileSystem>()) {
  std::error_code ec;
  fs::create_directories(path_, ec);
  if (ec) log.Error("data folder: cannot create " + path_.string() + ": " + ec.message());
  if (heldBy.empty()) {
    Lock(log);
    return;
  }
  writable_ = false;
  log.Error("data folder " + path_.string() + " is in use by " + heldBy +
            "; this one plays on without storing anything there");
}

DataFolder::~DataFolder() {
  // Closing the descriptor releases the lock.
  if (lockFd_ >= 0) fs_->Close(lockFd_);
}

void DataFolder::Lock(eng::Log& log) {
  const fs::path lockPath = path_ / kLockName;
  // Never through a link: a planted one would have the game create or lock a file elsewhere.
  lockFd_ = fs_->Open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (lockFd_ >= 0 && fs_->Flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return;
  const int error = errno;
  if (lockFd_ >= 0 && error == EWOULDBLOCK) {
    writable_ = false;
    log.Error("data folder " + path_.string() +
              " is in use by another game; this one plays on without storing anything there");
    return;
  }
  if (lockFd_ >= 0 && (error == ENOSYS || error == EOPNOTSUPP)) {
    // A file system without flock at all: go on unguarded rather than never storing.
    log.Error("data folder: " + lockPath.string() + " cannot be locked on this file system (" +
              std::strerror(error) + "); a second game on this folder would not be noticed");
    return;
  }
  if (lockFd_ >= 0) fs_->Close(lockFd_);
  lockFd_ = -1;
  // Without the lock another game may be storing here: its temporary files and its newer
  // progress must not be touched.
  writable_ = false;
  lockRefused_ = true;
  log.Error("data folder: cannot take the lock " + lockPath.string() + ": " + std::strerror(error) +
            "; nothing will be stored in " + path_.string());
}

}  // namespace backend
