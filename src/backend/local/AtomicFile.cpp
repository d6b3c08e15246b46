#include "backend/local/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace backend {
namespace fs = std::filesystem;

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string Reason(std::string_view what, const fs::path& p) {
  return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

// Without this the rename itself may not survive a power cut.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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

}  // namespace

AtomicFile::AtomicFile(fs::path path) : path_(std::move(path)), writer_(WriteAll) {}

fs::path AtomicFile::BackupPath() const { return WithSuffix(path_, ".bak"); }
fs::path AtomicFile::TempPath() const { return WithSuffix(path_, ".tmp"); }

void AtomicFile::SetWriter(Writer writer) { writer_ = writer ? std::move(writer) : Writer(WriteAll); }

bool AtomicFile::WriteTemp(std::string_view content, std::string* error) {
  const fs::path tmp = TempPath();
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = Reason("cannot create", tmp);
    return false;
  }
  bool ok = writer_(fd, content);
  if (!ok) *error = Reason("cannot write", tmp);
  if (ok && ::fsync(fd) != 0) {
    *error = Reason("cannot flush", tmp);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    *error = Reason("cannot close", tmp);
    ok = false;
  }
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

// The backup is a second line of defence: failing to keep it must not stop the new content.
// It is built under a temporary name and renamed, so a crash never leaves half a backup.
void AtomicFile::KeepBackup() {
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;
  const fs::path bak = BackupPath();
  const fs::path bakTmp = WithSuffix(bak, ".tmp");
  ::unlink(bakTmp.c_str());
  if (::link(path_.c_str(), bakTmp.c_str()) != 0) {
    fs::copy_file(path_, bakTmp, fs::copy_options::overwrite_existing, ec);
    if (ec) return;
  }
  if (::rename(bakTmp.c_str(), bak.c_str()) != 0) ::unlink(bakTmp.c_str());
}

bool AtomicFile::Replace(std::string_view content, std::string* error) {
  std::string scratch;
  if (error == nullptr) error = &scratch;
  error->clear();
  if (!WriteTemp(content, error)) return false;
  KeepBackup();
  const fs::path tmp = TempPath();
  if (::rename(tmp.c_str(), path_.c_str()) != 0) {
    *error = Reason("cannot replace", path_);
    ::unlink(tmp.c_str());
    return false;
  }
  SyncFolder(path_.parent_path());
  if (onReplaced_) onReplaced_();
  return true;
}

std::optional<std::string> AtomicFile::Read(const fs::path& path, std::string* error) {
  error->clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::error_code ec;
    if (fs::exists(path, ec) || ec) *error = Reason("cannot open", path);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    *error = Reason("cannot read", path);
    return std::nullopt;
  }
  return text.str();
}

std::optional<fs::path> AtomicFile::SetAside(const fs::path& path, std::string_view tag, std::string* error) {
  error->clear();
  const std::string base = "." + std::string(tag) + "-" + LocalTimestamp();
  for (int n = 0; n < 1000; ++n) {
    const fs::path target = WithSuffix(path, n == 0 ? base : base + "-" + std::to_string(n));
    // link() refuses an existing target, so nothing set aside earlier can be overwritten.
    if (::link(path.c_str(), target.c_str()) == 0) {
      ::unlink(path.c_str());
      SyncFolder(path.parent_path());
      return target;
    }
    if (errno == EEXIST) continue;
    std::error_code ec;
    if (fs::exists(target, ec)) continue;
    // File systems without hard links: the check above and this rename are not one step,
    // which is acceptable for a single-process game.
    if (::rename(path.c_str(), target.c_str()) == 0) return target;
    *error = Reason("cannot move aside", path);
    return std::nullopt;
  }
  *error = "no free name to move aside " + path.string();
  return std::nullopt;
}

}  // namespace backend
