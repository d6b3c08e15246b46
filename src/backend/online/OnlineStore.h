#pragma once
// online.json in the data folder: the OnlineRecord, replaced atomically at every change with
// the previous good file kept as online.json.bak. A damaged file is set aside (never written
// over) and the backup stands in for it, so the reports it held are still sent; a file that
// cannot be read at all makes the store refuse to write for the whole game. The file is the
// owner's alone (mode 0600): it holds the device secret.
#include <filesystem>
#include <memory>

#include "backend/local/AtomicFile.h"
#include "backend/local/DataFolder.h"
#include "backend/local/StoreTally.h"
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
  bool Writable() const { return folder_->Writable() && !refused_; }
  const StoreTally& Tally() const { return tally_; }
  AtomicFile& File() { return file_; }
  const std::filesystem::path& Path() const { return file_.Path(); }

 private:
  bool Use(const AtomicFile::ReadResult& read, const char* which);
  void Load();

  std::shared_ptr<DataFolder> folder_;
  eng::Log& log_;
  AtomicFile file_;
  OnlineRecord record_;
  StoreTally tally_;
  bool refused_ = false;
  bool fileGood_ = false;
};

}  // namespace backend
