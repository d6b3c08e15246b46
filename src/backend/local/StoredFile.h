#pragma once
// The rules every file the game stores in its data folder is held to, whatever it holds:
// replaced atomically, the previous good generation kept as <name>.bak and never replaced by
// a damaged or empty one; a damaged file kept aside (<name>.corrupt-<time>, one per
// occurrence) and the backup preferred to it; a file that cannot be read now moved aside
// (<name>.unreadable-<time>) only when a good backup stands in for it, else the folder is
// left alone for the whole game; and such a file, once it reads again, used by a later launch
// when it is good and newer than what that launch would use. The owner says what a good text
// is and builds its values from what Load found.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "backend/local/AtomicFile.h"
#include "backend/local/DataFolder.h"
#include "backend/local/StoreTally.h"
#include "platform/Log.h"

namespace backend {

class StoredFile {
 public:
  // Partial: the text has the right shape but some values the game cannot use.
  enum class Verdict { Good, Partial, Damaged };
  // Judges a text read whole; *why names what is wrong with it when it is not Good.
  using Examiner = std::function<Verdict(const std::string& text, std::string* why)>;

  struct Found {
    AtomicFile::ReadResult read;
    Verdict verdict = Verdict::Damaged;
    std::string why;
    bool Present() const { return read.state != AtomicFile::State::Missing; }
    bool Good() const { return read.state == AtomicFile::State::Ok && verdict == Verdict::Good; }
    bool Usable() const { return read.state == AtomicFile::State::Ok && verdict != Verdict::Damaged; }
  };
  enum class Source {
    Main,     // the file is good
    Backup,   // the file is not; its backup is (the file's usable values are newer still)
    Revived,  // a file set aside as unreadable reads again and is newer
    None,     // nothing good: whatever of either is usable, else nothing
  };
  struct Loaded {
    Found main, backup, revived;
    Source source = Source::None;
    // When the generation in use was written, for a source other than Main.
    AtomicFile::Stamp written;
  };

  // tag starts each log line ("prefs"); empty says what the game starts with when nothing
  // is left ("empty preferences").
  StoredFile(std::shared_ptr<DataFolder> folder, const std::string& fileName, std::string tag, std::string empty,
             eng::Log& log);

  Loaded Load(const Examiner& examine);
  // After Load, with the values the owner built: the file is rewritten from them when it was
  // not the one used.
  void Settle(const Loaded& loaded, std::string_view content);
  // Replaces the file with content; false when that failed or the folder refuses stores.
  bool Store(std::string_view content);

  AtomicFile& File() { return file_; }
  const AtomicFile& File() const { return file_; }
  const StoreTally& Tally() const { return tally_; }
  // Another game holds the folder: nothing is stored, by design.
  bool InUse() const { return !folder_->Writable() && !folder_->LockRefused(); }
  bool Writable() const { return folder_->Writable(); }
  // A file here could not be read or kept aside: nothing is stored for the whole game.
  bool Refused() const { return refused_; }

 private:
  Found Examine(const std::filesystem::path& path, const Examiner& examine);
  std::string Problem(const std::filesystem::path& path, const Found& found) const;
  void Revive(Loaded& loaded, const Examiner& examine);
  void Recover(Loaded& loaded);
  // Keeps a damaged file out of harm's way; false (and the store refuses) when it cannot.
  bool PutAside(const std::filesystem::path& path, const Found& found, bool mayMove);
  void Refuse(const std::string& why);

  std::shared_ptr<DataFolder> folder_;
  std::string tag_;
  std::string empty_;
  eng::Log& log_;
  AtomicFile file_;
  StoreTally tally_;
  bool mainGood_ = false;  // the file in place is a good one, fit to become the backup
  bool refused_ = false;
};

}  // namespace backend
