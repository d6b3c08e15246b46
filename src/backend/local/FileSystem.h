#pragma once
// The few file-system calls the local stores make, behind one interface so that tests can fail
// or cut off any one of them in turn and show that no stored progress is lost. Every call
// returns what its POSIX namesake returns and leaves errno set the same way.
#include <sys/stat.h>
#include <sys/types.h>

namespace backend {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int Open(const char* path, int flags, mode_t mode = 0) = 0;
  virtual ssize_t Read(int fd, void* buf, size_t size) = 0;
  virtual ssize_t Write(int fd, const void* buf, size_t size) = 0;
  virtual int Fsync(int fd) = 0;
  virtual int Close(int fd) = 0;
  virtual int Fstat(int fd, struct stat* st) = 0;
  // Follows links, as open() does.
  virtual int Stat(const char* path, struct stat* st) = 0;
  // Looks at a link itself.
  virtual int Lstat(const char* path, struct stat* st) = 0;
  virtual int Rename(const char* from, const char* to) = 0;
  // Fails with EEXIST instead of replacing an existing target.
  virtual int RenameNoReplace(const char* from, const char* to) = 0;
  virtual int Link(const char* from, const char* to) = 0;
  virtual int Unlink(const char* path) = 0;
  virtual int Flock(int fd, int operation) = 0;
  // Sets the time a file was last written, without following a link (utimensat).
  virtual int SetModified(const char* path, const struct timespec& modified) = 0;
};

}  // namespace backend
