#include "backend/online/OnlineStore.h"

namespace backend {

OnlineStore::OnlineStore(std::shared_ptr<DataFolder> folder, eng::Log& log)
    : folder_(std::move(folder)),
      log_(log),
      file_(folder_->Path() / kFileName, std::shared_ptr<FileSystem>(folder_, &folder_->Fs())) {
  file_.SetMode(0600);
  Load();
}

bool OnlineStore::Use(const AtomicFile::ReadResult& read, const char* which) {
  if (read.state != AtomicFile::State::Ok) return false;
  int dropped = 0;
  auto parsed = OnlineRecord::FromJson(read.text, &dropped);
  if (!parsed) return false;
  if (dropped > 0) log_.Error("online: " + std::to_string(dropped) + " damaged entries of the " + which + " left out");
  record_ = std::move(*parsed);
  return true;
}

void OnlineStore::Load() {
  if (folder_->Writable()) file_.RemoveStaleTemps();
  const AtomicFile::ReadResult main = file_.Read(file_.Path());
  if (main.state == AtomicFile::State::Missing) {
    // A kill between the backup's link and the rename can leave only the backup.
    if (Use(file_.Read(file_.BackupPath()), "backup")) log_.Info("online: " + file_.Path().string() + " missing, backup used");
    return;
  }
  if (main.state == AtomicFile::State::Unreadable) {
    refused_ = true;
    log_.Error("online: " + main.error + "; nothing online will be stored, so the file stays as it is");
    return;
  }
  if (Use(main, "file")) {
    fileGood_ = true;
    return;
  }
  std::string reason = "online: " + (main.error.empty() ? file_.Path().string() + " cannot be read back" : main.error);
  if (folder_->Writable()) {
    std::string error;
    // Moved, not copied: the damaged file must not become the backup, the better copy now.
    if (const auto aside = file_.SetAside(file_.Path(), "corrupt", nullptr, &error)) {
      reason += "; kept as " + aside->string();
    } else {
      refused_ = true;
      reason += "; " + error + "; nothing online will be stored";
    }
  }
  if (Use(file_.Read(file_.BackupPath()), "backup")) {
    log_.Error(reason + "; using the backup");
    return;
  }
  log_.Error(reason + "; starting afresh");
}

bool OnlineStore::Save() {
  if (!folder_->Writable()) return false;
  if (refused_) {
    tally_.Record(false);
    return false;
  }
  std::string error;
  const bool ok = file_.Replace(record_.ToJson(), &error, fileGood_);
  if (ok) fileGood_ = true;
  if (!error.empty()) log_.Error("online: " + error);
  tally_.Record(ok);
  return ok;
}

}  // namespace backend
