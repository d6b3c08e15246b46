#pragma once
// The real file system with faults on call: the n-th call fails (with an errno that call could
// really give) or, in a forked child, the process dies right before it, as a kill or a power
// cut would stop it. One kind of call can also be failed alone, its n-th time. Files named as
// unreadable refuse to open for reading (EACCES), and files named as refused refuse any open:
// the tests run as root, for whom mode 000 reads like any other file.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "backend/local/PosixFileSystem.h"

namespace test {

class FaultyFileSystem : public backend::FileSystem {
 public:
  enum class Fault { None, Fail, Kill };
  static constexpr int kKilledStatus = 77;

  void Arm(int call, Fault fault) {
    trigger_ = call;
    fault_ = fault;
  }
  // The n-th call named call ("Read", "Fstat", ...) fails with error, and only that one.
  void FailNth(const std::string& call, int n, int error) {
    nthCall_ = call;
    nth_ = n;
    nthError_ = error;
  }
  void MakeUnreadable(const std::string& fileName) { unreadable_.insert(fileName); }
  void Refuse(const std::string& fileName) { refused_.insert(fileName); }
  int Calls() const { return calls_; }
  bool Fired() const { return fired_; }

  int Open(const char* path, int flags, mode_t mode) override {
    if (Trip(EACCES) || Nth("Open")) return -1;
    if (refused_.count(std::filesystem::path(path).filename().string()) != 0) {
      errno = EACCES;
      return -1;
    }
    if ((flags & O_ACCMODE) == O_RDONLY && (flags & O_DIRECTORY) == 0 &&
        unreadable_.count(std::filesystem::path(path).filename().string()) != 0) {
      errno = EACCES;
      return -1;
    }
    return real_.Open(path, flags, mode);
  }
  ssize_t Read(int fd, void* buf, size_t size) override {
    return Trip(EIO) || Nth("Read") ? -1 : real_.Read(fd, buf, size);
  }
  ssize_t Write(int fd, const void* buf, size_t size) override {
    return Trip(ENOSPC) ? -1 : real_.Write(fd, buf, size);
  }
  int Fsync(int fd) override { return Trip(EIO) ? -1 : real_.Fsync(fd); }
  int Close(int fd) override {
    if (Trip(EIO)) {
      real_.Close(fd);  // a failed close still releases the descriptor
      errno = EIO;
      return -1;
    }
    return real_.Close(fd);
  }
  int Fstat(int fd, struct stat* st) override { return Trip(EIO) || Nth("Fstat") ? -1 : real_.Fstat(fd, st); }
  int Stat(const char* path, struct stat* st) override { return Trip(EIO) || Nth("Stat") ? -1 : real_.Stat(path, st); }
  int Lstat(const char* path, struct stat* st) override { return Trip(EIO) ? -1 : real_.Lstat(path, st); }
  int Rename(const char* from, const char* to) override {
    ++renames_;
    return Trip(EIO) ? -1 : real_.Rename(from, to);
  }
  // Renames asked for so far: each is one store that reached the disk.
  int Renames() const { return renames_; }
  int RenameNoReplace(const char* from, const char* to) override {
    return Trip(EIO) ? -1 : real_.RenameNoReplace(from, to);
  }
  int Link(const char* from, const char* to) override { return Trip(EPERM) ? -1 : real_.Link(from, to); }
  int Unlink(const char* path) override { return Trip(EIO) ? -1 : real_.Unlink(path); }
  int Flock(int fd, int operation) override {
    return Trip(ENOLCK) || Nth("Flock") ? -1 : real_.Flock(fd, operation);
  }
  int SetModified(const char* path, const struct timespec& modified) override {
    return Trip(EIO) ? -1 : real_.SetModified(path, modified);
  }

 private:
  bool Trip(int error) {
    if (++calls_ != trigger_ || fault_ == Fault::None) return false;
    fired_ = true;
    if (fault_ == Fault::Kill) ::_exit(kKilledStatus);
    errno = error;
    return true;
  }

  bool Nth(const std::string& call) {
    if (call != nthCall_ || ++nthSeen_ != nth_) return false;
    fired_ = true;
    errno = nthError_;
    return true;
  }

  backend::PosixFileSystem real_;
  std::set<std::string> unreadable_, refused_;
  std::string nthCall_;
  int nth_ = 0, nthSeen_ = 0, nthError_ = 0, renames_ = 0;
  int calls_ = 0;
  int trigger_ = 0;
  Fault fault_ = Fault::None;
  bool fired_ = false;
};

}  // namespace test
