#include "backend/online/OnlineStore.h"

namespace backend {

OnlineStore::OnlineStore(std::shared_ptr<DataFolder> folder, eng::Log& log)
    : log_(log), stored_(std::move(folder), kFileName, "online", "no online record", log) {
  // Before anything is read: a damaged file's copy set aside holds the secret too.
  stored_.File().SetMode(0600);
  Load();
}

void OnlineStore::Load() {
  // Entries unfit to send are left out when the record is built; the rest of the file stands.
  const StoredFile::Loaded loaded = stored_.Load([](const std::string& text, std::string* why) {
    if (OnlineRecord::FromJson(text)) return StoredFile::Verdict::Good;
    *why = "is not an online record";
    return StoredFile::Verdict::Damaged;
  });
  const StoredFile::Found* from = nullptr;
  switch (loaded.source) {
    case StoredFile::Source::Main: from = &loaded.main; break;
    case StoredFile::Source::Backup: from = &loaded.backup; break;
    case StoredFile::Source::Revived: from = &loaded.revived; break;
    case StoredFile::Source::None: break;
  }
  if (from != nullptr) {
    int dropped = 0;
    record_ = OnlineRecord::FromJson(from->read.text, &dropped).value_or(OnlineRecord{});
    if (dropped > 0) log_.Error("online: " + std::to_string(dropped) + " damaged entries left out");
  }
  stored_.Settle(loaded, record_.ToJson());
}

bool OnlineStore::Save() { return stored_.Store(record_.ToJson()); }

}  // namespace backend
