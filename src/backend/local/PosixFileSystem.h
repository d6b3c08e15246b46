/*
 * Gives code written against FileSystem the real disk: the methods forward to the matching system
 * call and hand back its result, with errno left for the caller to read.
 */
#pragma once
// The file-system calls of the running system, passed straight through.
#include "backend/local/FileSystem.h"

namespace backend {

class PosixFileSystem : public FileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) override;
  ssize_t Read(int fd, void* buf, size_t size) override;
  ssize_t Write(int fd, const void* buf, size_t size) override;
  int Fsync(int fd) override;
  int Close(int fd) override;
  int Fstat(int fd, struct stat* st) override;
  int Stat(const char* path, struct stat* st) override;
  int Lstat(const char* path, struct stat* st) override;
  int Rename(const char* from, const char* to) override;
  // Returns -1 with EEXIST when the target exists; where the kernel or file system lacks the flag,
  // a hard link and an unlink do it.
  int RenameNoReplace(const char* from, const char* to) override;
  int Link(const char* from, const char* to) override;
  int Unlink(const char* path) override;
  int Flock(int fd, int operation) override;
  int SetModified(const char* path, const struct timespec& modified) override;
};

}  // namespace backend
