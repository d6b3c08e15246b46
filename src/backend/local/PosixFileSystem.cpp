#include "backend/local/PosixFileSystem.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace backend {

int PosixFileSystem::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t PosixFileSystem::Read(int fd, void* buf, size_t size) { return ::read(fd, buf, size); }
ssize_t PosixFileSystem::Write(int fd, const void* buf, size_t size) { return ::write(fd, buf, size); }
int PosixFileSystem::Fsync(int fd) { return ::fsync(fd); }
int PosixFileSystem::Close(int fd) { return ::close(fd); }
int PosixFileSystem::Fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int PosixFileSystem::Stat(const char* path, struct stat* st) { return ::stat(path, st); }
int PosixFileSystem::Rename(const char* from, const char* to) { return ::rename(from, to); }

int PosixFileSystem::RenameNoReplace(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // File systems without the flag: a hard link refuses an existing target just as well.
  if (::link(from, to) != 0) return -1;
  return ::unlink(from);
}

int PosixFileSystem::Link(const char* from, const char* to) { return ::link(from, to); }
int PosixFileSystem::Unlink(const char* path) { return ::unlink(path); }
int PosixFileSystem::Flock(int fd, int operation) { return ::flock(fd, operation); }

}  // namespace backend
