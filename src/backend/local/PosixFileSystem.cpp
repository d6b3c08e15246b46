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
int PosixFileSystem::Lstat(const char* path, struct stat* st) { return ::lstat(path, st); }
int PosixFileSystem::Rename(const char* from, const char* to) { return ::rename(from, to); }

int PosixFileSystem::RenameNoReplace(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // File systems without the flag: a hard link refuses an existing target just as well.
  if (::link(from, to) != 0) return -1;
  return ::unlink(from);
#else
  // A C library without renameat2 (the browser build's, whose file system has no hard links
  // either): claim the name with an exclusive create, then rename onto that placeholder, which
  // only this call can have made.
  if (::link(from, to) == 0) return ::unlink(from);
  if (errno == EEXIST) return -1;
  const int fd = ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  ::close(fd);
  if (::rename(from, to) == 0) return 0;
  const int saved = errno;
  ::unlink(to);
  errno = saved;
  return -1;
#endif
}

int PosixFileSystem::Link(const char* from, const char* to) { return ::link(from, to); }
int PosixFileSystem::Unlink(const char* path) { return ::unlink(path); }
int PosixFileSystem::Flock(int fd, int operation) { return ::flock(fd, operation); }

int PosixFileSystem::SetModified(const char* path, const struct timespec& modified) {
  const struct timespec times[2] = {{0, UTIME_OMIT}, modified};
  return ::utimensat(AT_FDCWD, path, times, AT_SYMLINK_NOFOLLOW);
}

}  // namespace backend
