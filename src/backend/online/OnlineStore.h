#pragma once
// online.json in the data folder: the OnlineRecord, held to the rules of every stored file
// (StoredFile): replaced atomically and only when it changes, the previous good file kept as
// online.json.bak, a damaged file set aside and the backup's reports still sent, a file that
// cannot be read now left alone unless a good backup stands in for it. The file is the
// owner's alone (mode 0600): it holds the device secret.
#include <filesystem>
#include <memory>

#include "backend/local/AtomicFile.h"
#include "backend/local/DataFolder.h"
#include "backend/local/StoreTally.h"
#include "backend/local/StoredFile.h"
#include "backend/online/OnlineRecord.h"
#include "platform/Log.h"

namespace backend {

class OnlineStore {
 public:
  static constexpr const char* kFileName = "online.json";

  OnlineStore(std::shared_ptr<DataFolder> folder, eng::Log& log);

  OnlineRecord& Record() { return record_; }
  const OnlineRecord& Record() const { return record_; }
  // Stores the record now; false when it did not reach the disk.
  bool Save();
  // Whether what is changed can be kept: false while another game holds the folder or the
  // file is refused.
  bool Writable() const { return stored_.Writable() && !stored_.Refused(); }
  const StoreTally& Tally() const { return stored_.Tally(); }
  AtomicFile& File() { return stored_.File(); }
  const std::filesystem::path& Path() const { return stored_.File().Path(); }

 private:
  void Load();

  eng::Log& log_;
  StoredFile stored_;
  OnlineRecord record_;
};

}  // namespace backend
