/*
 * Replaces a file's content by way of a temporary file in the same folder. Write turns down
 * targets of the wrong kind, WriteTemp creates, fills, flushes and closes the temporary file, and
 * a rename puts it in place before SyncFolder flushes the directory. A failure before or at the
 * rename leaves the target as it was.
 */
#include "backend/local/LocalFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "backend/local/PosixFileSystem.h"

namespace backend {
namespace fs = std::filesystem;

namespace {

// Reads errno, so it must run before another system call can change it.
std::string Reason(std::string_view what, const fs::path& p) {
  return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

}  // namespace

LocalFileWriter::LocalFileWriter(std::shared_ptr<FileSystem> fileSystem)
    : fs_(fileSystem ? std::move(fileSystem) : std::make_shared<PosixFileSystem>()) {}

bool LocalFileWriter::WriteAll(int fd, std::string_view bytes) {
  if (writer_) return writer_(fd, bytes);
  while (!bytes.empty()) {
    const ssize_t n = fs_->Write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so one is supplied for the message; retrying could loop
      // forever.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    // A write may take only part: after 4096 of 10000 bytes, the loop goes on with the other 5904.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

fs::path LocalFileWriter::UniqueName(const fs::path& near) {
  fs::path name = near;
  name += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++);
  return name;
}

int LocalFileWriter::CreateUnique(const fs::path& near, fs::path* made) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *made = UniqueName(near);
    const int fd = fs_->Open(made->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_);
    // Only a name already taken earns another try, under the next counter value; other errors go
    // straight to the caller.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool LocalFileWriter::WriteTemp(const fs::path& near, std::string_view bytes, fs::path* tmp, std::string* error) {
  const int fd = CreateUnique(near, tmp);
  if (fd < 0) {
    *error = Reason("cannot create", *tmp);
    return false;
  }
  bool ok = WriteAll(fd, bytes);
  if (!ok) *error = Reason("cannot write", *tmp);
  if (ok && fs_->Fsync(fd) != 0) {
    *error = Reason("cannot flush", *tmp);
    ok = false;
  }
  // Closes even after a failure, so the descriptor is not leaked, but keeps the earlier error
  // message.
  if (fs_->Close(fd) != 0 && ok) {
    *error = Reason("cannot close", *tmp);
    ok = false;
  }
  if (!ok) fs_->Unlink(tmp->c_str());
  return ok;
}

bool LocalFileWriter::SyncFolder(const fs::path& file, std::string* error) {
  // A bare name such as "games.json" has no parent path, so the current folder is flushed.
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  const int fd = fs_->Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool ok = fd >= 0 && fs_->Fsync(fd) == 0;
  if (!ok) *error = Reason("cannot flush the folder", folder);
  if (fd >= 0) fs_->Close(fd);
  return ok;
}

bool LocalFileWriter::Write(const std::string& path, std::string_view bytes, std::string* error) {
  std::string scratch;
  if (error == nullptr) error = &scratch;
  error->clear();
  if (path.empty()) {
    *error = "no file name given";
    return false;
  }
  // A device, a FIFO or a folder under that name is not ours to replace (a link is: the rename
  // replaces the link, never what it points to).
  struct stat st {};
  if (fs_->Lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    *error = path + " is not a regular file";
    return false;
  }
  fs::path tmp;
  if (!WriteTemp(path, bytes, &tmp, error)) return false;
  if (fs_->Rename(tmp.c_str(), path.c_str()) != 0) {
    *error = Reason("cannot replace", path);
    fs_->Unlink(tmp.c_str());
    return false;
  }
  // The file is in place: a folder that cannot be flushed is not worth failing it for.
  std::string ignored;
  SyncFolder(path, &ignored);
  return true;
}

}  // namespace backend
