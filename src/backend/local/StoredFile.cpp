#include "backend/local/StoredFile.h"

namespace backend {
namespace fs = std::filesystem;

namespace {

constexpr const char* kUnreadableTag = "unreadable";
// Older files set aside stay for the player to recover by hand; only the newest few are looked at.
constexpr std::size_t kRevivalsLookedAt = 4;

bool Later(const AtomicFile::Stamp& a, const AtomicFile::Stamp& b) {
  if (!b.present) return a.present;
  if (!a.present) return false;
  if (a.modified.tv_sec != b.modified.tv_sec) return a.modified.tv_sec > b.modified.tv_sec;
  return a.modified.tv_nsec > b.modified.tv_nsec;
}

}  // namespace

StoredFile::StoredFile(std::shared_ptr<DataFolder> folder, const std::string& fileName, std::string tag,
                       std::string empty, eng::Log& log)
    : folder_(std::move(folder)),
      tag_(std::move(tag)),
      empty_(std::move(empty)),
      log_(log),
      file_(folder_->Path() / fileName, std::shared_ptr<FileSystem>(folder_, &folder_->Fs())) {}

StoredFile::Found StoredFile::Examine(const fs::path& path, const Examiner& examine) {
  Found f;
  f.read = file_.Read(path);
  if (f.read.state == AtomicFile::State::Ok) f.verdict = examine(f.read.text, &f.why);
  return f;
}

std::string StoredFile::Problem(const fs::path& path, const Found& found) const {
  if (found.read.state == AtomicFile::State::Unreadable) return found.read.error + " (cannot be read now)";
  if (!found.read.error.empty()) return found.read.error + " (damaged)";
  return path.string() + " " + (found.why.empty() ? "cannot be read back" : found.why) + " (damaged)";
}

StoredFile::Loaded StoredFile::Load(const Examiner& examine) {
  if (folder_->Writable()) file_.RemoveStaleTemps();
  Loaded loaded;
  loaded.main = Examine(file_.Path(), examine);
  loaded.backup = Examine(file_.BackupPath(), examine);
  if (loaded.main.Good()) {
    loaded.source = Source::Main;
    file_.Know(loaded.main.read.text);
    if (loaded.backup.Good()) file_.KnowBackup(loaded.backup.read.text);
  } else if (loaded.backup.Good()) {
    loaded.source = Source::Backup;
  }
  Revive(loaded, examine);
  Recover(loaded);
  return loaded;
}

// What would be used is as old as the generation it holds: the file's own time, or the
// backup's when the file is only the backup's copy (rewritten from it when the file could
// not be read, with nothing stored since).
void StoredFile::Revive(Loaded& loaded, const Examiner& examine) {
  AtomicFile::Stamp inUse;
  if (loaded.source == Source::Main) {
    const bool copy = loaded.backup.Good() && loaded.backup.read.text == loaded.main.read.text;
    inUse = file_.Modified(copy ? file_.BackupPath() : file_.Path());
  } else if (loaded.source == Source::Backup) {
    inUse = file_.Modified(file_.BackupPath());
    loaded.written = inUse;
  }
  std::size_t looked = 0;
  for (const fs::path& aside : file_.SetAsideFiles(kUnreadableTag)) {
    if (looked++ == kRevivalsLookedAt) break;
    if (!Later(file_.Modified(aside), inUse)) continue;
    Found found = Examine(aside, examine);
    if (!found.Good()) continue;
    log_.Error(tag_ + ": " + aside.string() + " can be read again and is newer than what is stored: using it");
    loaded.revived = std::move(found);
    loaded.source = Source::Revived;
    loaded.written = file_.Modified(aside);
    return;
  }
}

void StoredFile::Recover(Loaded& loaded) {
  const Found& main = loaded.main;
  const Found& backup = loaded.backup;
  if (main.Good()) {
    mainGood_ = true;
    // The next store would replace a damaged backup: keep it first.
    if (backup.Present() && !backup.Good()) {
      log_.Error(tag_ + ": " + Problem(file_.BackupPath(), backup));
      PutAside(file_.BackupPath(), backup, true);
    }
    return;
  }
  const bool standIn = backup.Good() || loaded.source == Source::Revived;
  if (main.Present()) {
    log_.Error(tag_ + ": " + Problem(file_.Path(), main));
    // A file that cannot be read now may be the newest progress: it is moved only when a
    // good file stands in for it.
    PutAside(file_.Path(), main, standIn);
  }
  if (backup.Present() && !backup.Good()) {
    log_.Error(tag_ + ": " + Problem(file_.BackupPath(), backup));
    PutAside(file_.BackupPath(), backup, false);
  }
  if (loaded.source == Source::Backup) {
    log_.Error(tag_ + ": using the backup " + file_.BackupPath().string());
  } else if (loaded.source == Source::None && !main.Usable() && !backup.Usable() && (main.Present() || backup.Present())) {
    log_.Error(tag_ + ": no usable backup; starting with " + empty_);
  }
}

void StoredFile::Settle(const Loaded& loaded, std::string_view content) {
  // The backup stays as it is until a good file stands beside it again.
  if (loaded.source != Source::Backup && loaded.source != Source::Revived) return;
  if (!folder_->Writable() || refused_ || !Store(content) || !loaded.written.present) return;
  // The file now holds that older generation, and its time says so: a file set aside as
  // unreadable that is newer still is then used once it reads again. The owner's text may
  // differ from the one it was built from (a newer format, values dropped), so the bytes
  // cannot tell. Without the time, only that revival is missed.
  file_.Fs().SetModified(file_.Path().c_str(), loaded.written.modified);
}

bool StoredFile::PutAside(const fs::path& path, const Found& found, bool mayMove) {
  if (!folder_->Writable()) return true;  // nothing here will be written over
  const bool unreadable = found.read.state == AtomicFile::State::Unreadable;
  if (unreadable && !mayMove) {
    Refuse(path.string() + " cannot be read now and no good backup stands in for it");
    return false;
  }
  // A readable file stays in place (linked or copied aside) until good content replaces it,
  // so a crash during the recovery still finds it on the next start.
  const bool copy = found.read.state == AtomicFile::State::Ok;
  std::string error;
  const auto aside =
      file_.SetAside(path, unreadable ? kUnreadableTag : "corrupt", copy ? &found.read.text : nullptr, &error);
  if (!aside) {
    Refuse(error);
    return false;
  }
  log_.Error(tag_ + ": " + path.string() + " kept as " + aside->string());
  return true;
}

void StoredFile::Refuse(const std::string& why) {
  if (!refused_) {
    log_.Error(tag_ + ": " + why + "; nothing will be stored in " + folder_->Path().string() +
               ", so the files there stay as they are");
  }
  refused_ = true;
}

bool StoredFile::Store(std::string_view content) {
  if (!folder_->Writable()) {
    // A second game's stay is by design; a lock that could not be taken loses this progress.
    if (folder_->LockRefused()) tally_.Record(false);
    return false;
  }
  if (refused_) {
    tally_.Record(false);
    return false;
  }
  std::string error;
  if (file_.Replace(content, &error, mainGood_)) mainGood_ = true;
  if (!error.empty()) log_.Error(tag_ + ": " + error);
  tally_.Record(error.empty());
  return error.empty();
}

}  // namespace backend
