#include "backend/local/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "backend/local/PosixFileSystem.h"

namespace backend {
namespace fs = std::filesystem;

namespace {

std::string Reason(std::string_view what, const fs::path& p) {
  return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

std::string LocalTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += std::string(suffix);
  return out;
}

std::shared_ptr<FileSystem> OrPosix(std::shared_ptr<FileSystem> fs) {
  return fs ? std::move(fs) : std::make_shared<PosixFileSystem>();
}

}  // namespace

AtomicFile::AtomicFile(fs::path path, std::shared_ptr<FileSystem> fileSystem)
    : path_(std::move(path)), fs_(OrPosix(std::move(fileSystem))), writer_(fs_) {}

fs::path AtomicFile::BackupPath() const { return WithSuffix(path_, ".bak"); }

// The backup is a second line of defence: failing to keep it must not stop the new content.
// It is built under a temporary name and renamed, so a crash never leaves half a backup.
bool AtomicFile::KeepBackup() {
  struct stat st {};
  if (fs_->Stat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const fs::path bak = BackupPath();
  // A kill between this step and the main rename leaves both names on one file. Renaming a
  // link onto another link of the same file does nothing and succeeds, so the temporary name
  // would stay: the backup already holds these bytes, and there is nothing to do.
  struct stat held {};
  if (fs_->Stat(bak.c_str(), &held) == 0 && held.st_dev == st.st_dev && held.st_ino == st.st_ino) return true;
  fs::path bakTmp;
  bool made = false;
  for (int attempt = 0; attempt < 100 && !made; ++attempt) {
    bakTmp = writer_.UniqueName(bak);
    if (fs_->Link(path_.c_str(), bakTmp.c_str()) == 0) {
      made = true;
    } else if (errno != EEXIST) {
      // No hard links here: copy the bytes instead.
      const ReadResult current = Read(path_);
      std::string ignored;
      if (current.state != State::Ok || !writer_.WriteTemp(bak, current.text, &bakTmp, &ignored)) return false;
      made = true;
    }
  }
  if (!made) return false;
  if (fs_->Rename(bakTmp.c_str(), bak.c_str()) == 0) return true;
  fs_->Unlink(bakTmp.c_str());
  return false;
}

bool AtomicFile::Replace(std::string_view content, std::string* error, bool keepBackup) {
  std::string scratch;
  if (error == nullptr) error = &scratch;
  error->clear();
  backupKept_ = false;
  if (content.size() > kMaxBytes) {
    // It could never be read back.
    *error = "refusing to write " + std::to_string(content.size()) + " bytes to " + path_.string();
    return false;
  }
  // Fewer writes, fewer chances to fail, less wear on a phone's flash. Left out only where the
  // store would change neither the file nor its backup: a first store of unchanged content
  // still brings the backup level, so the newest generation is then held twice.
  if (onDisk_ && *onDisk_ == content && (!keepBackup || (backupOnDisk_ && *backupOnDisk_ == content))) return true;
  fs::path tmp;
  if (!writer_.WriteTemp(path_, content, &tmp, error)) return false;
  if (keepBackup) backupKept_ = KeepBackup();
  if (fs_->Rename(tmp.c_str(), path_.c_str()) != 0) {
    *error = Reason("cannot replace", path_);
    fs_->Unlink(tmp.c_str());
    // Whether the old bytes are still there is not known for sure now.
    onDisk_.reset();
    backupOnDisk_.reset();
    return false;
  }
  if (keepBackup) backupOnDisk_ = backupKept_ ? std::move(onDisk_) : std::nullopt;
  onDisk_ = std::string(content);
  writer_.SyncFolder(path_, error);
  if (onReplaced_) onReplaced_();
  return true;
}

AtomicFile::ReadResult AtomicFile::Read(const fs::path& path) {
  ReadResult r;
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    r = ReadOnce(path);
    if (r.state != State::Unreadable) break;
  }
  return r;
}

AtomicFile::ReadResult AtomicFile::ReadOnce(const fs::path& path) {
  ReadResult r;
  struct stat st {};
  // Looked at before it is opened: opening a device or a FIFO can block or have effects.
  if (fs_->Stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return r;
    r.state = State::Unreadable;
    r.error = Reason("cannot look at", path);
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    r.state = State::NotRegular;
    r.error = path.string() + " is not a regular file";
    return r;
  }
  const int fd = fs_->Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    r.state = errno == ENOENT ? State::Missing : State::Unreadable;
    if (r.state == State::Unreadable) r.error = Reason("cannot open", path);
    return r;
  }
  r.state = State::Ok;
  if (fs_->Fstat(fd, &st) != 0) {
    r.state = State::Unreadable;
    r.error = Reason("cannot look at", path);
  } else if (!S_ISREG(st.st_mode)) {
    // Swapped for something else between the two looks.
    r.state = State::NotRegular;
    r.error = path.string() + " is not a regular file";
  } else if (static_cast<std::size_t>(st.st_size) > kMaxBytes) {
    r.state = State::TooBig;
  } else {
    // Read to one byte past the cap: the file may have grown since fstat.
    char buf[16384];
    for (;;) {
      const ssize_t n = fs_->Read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        r.state = State::Unreadable;
        r.error = Reason("cannot read", path);
        break;
      }
      if (n == 0) break;
      r.text.append(buf, static_cast<size_t>(n));
      if (r.text.size() > kMaxBytes) {
        r.state = State::TooBig;
        break;
      }
    }
  }
  if (r.state == State::TooBig) r.error = path.string() + " is larger than " + std::to_string(kMaxBytes) + " bytes";
  if (r.state != State::Ok) r.text.clear();
  fs_->Close(fd);
  return r;
}

AtomicFile::Stamp AtomicFile::Modified(const fs::path& path) {
  Stamp stamp;
  struct stat st {};
  if (fs_->Stat(path.c_str(), &st) != 0) return stamp;
  stamp.present = true;
  stamp.modified = st.st_mtim;
  return stamp;
}

std::optional<fs::path> AtomicFile::SetAside(const fs::path& path, std::string_view tag, const std::string* copy,
                                             std::string* error) {
  error->clear();
  const std::string base = "." + std::string(tag) + "-" + LocalTimestamp();
  for (int n = 0; n < 1000; ++n) {
    const fs::path target = WithSuffix(path, n == 0 ? base : base + "-" + std::to_string(n));
    // Both calls refuse an existing target, so nothing set aside earlier can be overwritten.
    const int rc = copy != nullptr ? fs_->Link(path.c_str(), target.c_str())
                                   : fs_->RenameNoReplace(path.c_str(), target.c_str());
    if (rc != 0 && errno == EEXIST) continue;
    if (rc != 0 && copy != nullptr) {
      // No hard link to be had: write the copy under that name instead.
      const int fd = fs_->Open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, writer_.Mode());
      if (fd < 0 && errno == EEXIST) continue;
      bool ok = fd >= 0 && writer_.WriteAll(fd, *copy) && fs_->Fsync(fd) == 0;
      if (fd >= 0 && fs_->Close(fd) != 0) ok = false;
      if (!ok) {
        *error = Reason("cannot keep a copy of", path);
        if (fd >= 0) fs_->Unlink(target.c_str());
        return std::nullopt;
      }
    } else if (rc != 0) {
      *error = Reason("cannot move aside", path);
      return std::nullopt;
    }
    if (path == path_ && copy == nullptr) onDisk_.reset();
    if (path == BackupPath() && copy == nullptr) backupOnDisk_.reset();
    std::string ignored;
    writer_.SyncFolder(path_, &ignored);
    return target;
  }
  *error = "no free name to set aside " + path.string();
  return std::nullopt;
}

std::vector<fs::path> AtomicFile::SetAsideFiles(std::string_view tag) const {
  const fs::path folder = path_.parent_path().empty() ? fs::path(".") : path_.parent_path();
  const std::string prefix = path_.filename().string() + "." + std::string(tag) + "-";
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().rfind(prefix, 0) == 0) found.push_back(it->path());
  }
  std::sort(found.rbegin(), found.rend());
  return found;
}

// A directory under such a name is a killed game's too (or planted): it goes with everything
// in it, and a link goes without what it points to.
void AtomicFile::RemoveStaleTemps() {
  const fs::path folder = path_.parent_path().empty() ? fs::path(".") : path_.parent_path();
  const std::string names[] = {path_.filename().string() + ".tmp", BackupPath().filename().string() + ".tmp"};
  std::error_code ec;
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    for (const std::string& prefix : names) {
      if (name == prefix || name.rfind(prefix + "-", 0) == 0) stale.push_back(it->path());
    }
  }
  for (const fs::path& p : stale) {
    if (fs_->Unlink(p.c_str()) == 0 || (errno != EISDIR && errno != EPERM)) continue;
    std::error_code removeError;
    if (fs::symlink_status(p, removeError).type() == fs::file_type::directory) fs::remove_all(p, removeError);
  }
}

}  // namespace backend
