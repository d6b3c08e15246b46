#pragma once
// One file whose content is replaced so that a crash or power cut at any moment leaves the
// old bytes or the new ones, never a mix. The content it replaces can be kept as <name>.bak.
// Reading takes only a regular file of at most kMaxBytes, so a FIFO, a device or a huge file
// in its place can neither hang nor swamp the game.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "backend/local/FileSystem.h"
#include "backend/local/LocalFileWriter.h"

namespace backend {

class AtomicFile {
 public:
  static constexpr std::size_t kMaxBytes = 1 << 20;

  // Tests swap in a writer that stops half-way to show that the old content survives.
  using Writer = LocalFileWriter::Writer;
  // A read that fails is tried this many times before the file counts as unreadable: one
  // passing error must not cost the newest progress.
  static constexpr int kReadAttempts = 3;

  // Unreadable: cannot be read now (an I/O error, no permission), which says nothing about
  // its content; NotRegular and TooBig are damage.
  enum class State { Missing, Ok, NotRegular, TooBig, Unreadable };
  struct ReadResult {
    State state = State::Missing;
    std::string text;   // the content when Ok
    std::string error;  // why, when neither Ok nor Missing
  };

  explicit AtomicFile(std::filesystem::path path, std::shared_ptr<FileSystem> fs = nullptr);

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path BackupPath() const;
  FileSystem& Fs() { return *fs_; }
  void SetWriter(Writer writer) { writer_.SetWriter(std::move(writer)); }
  // What the file at Path() is known to hold (read there, or written): a Replace that would
  // change neither it nor the backup then writes nothing.
  void Know(std::string content) { onDisk_ = std::move(content); }
  // The same for the backup.
  void KnowBackup(std::string content) { backupOnDisk_ = std::move(content); }
  void Forget() {
    onDisk_.reset();
    backupOnDisk_.reset();
  }
  // Permissions of the files it makes; a file holding a secret is the owner's alone.
  void SetMode(mode_t mode) { writer_.SetMode(mode); }
  // Runs after each successful Replace: the browser build persists its folder from here.
  void SetOnReplaced(std::function<void()> onReplaced) { onReplaced_ = std::move(onReplaced); }

  // True when the new content is in place (also when it already was, and nothing is written). keepBackup first makes the file now in place the
  // backup: pass false when that file is not a good one, or it would replace a good backup.
  // *error may be set even on success, when the folder could not be flushed afterwards.
  bool Replace(std::string_view content, std::string* error, bool keepBackup = true);
  // Whether the last Replace made the file it replaced the backup (it may not: no file was in
  // place, or neither a link nor a copy could be made).
  bool BackupKept() const { return backupKept_; }

  ReadResult Read(const std::filesystem::path& path);
  struct Stamp {
    bool present = false;
    struct timespec modified {};
  };
  // When the file at path was last written (a rename keeps it), without following a link.
  Stamp Modified(const std::filesystem::path& path);
  // Puts the file at path under "<name>.<tag>-<local time>[-n]", a name nothing holds yet, so
  // an earlier file set aside is never overwritten. With a copy of its content the file stays
  // where it is (a hard link, or a written copy), else it is renamed away.
  std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path, std::string_view tag,
                                                const std::string* copy, std::string* error);
  // Files set aside earlier under tag, newest name first.
  std::vector<std::filesystem::path> SetAsideFiles(std::string_view tag) const;
  // Temporary files that a killed game left behind. Only the game that holds the folder may
  // call this: another one's temporary file may be in use.
  void RemoveStaleTemps();

 private:
  ReadResult ReadOnce(const std::filesystem::path& path);
  bool KeepBackup();

  std::filesystem::path path_;
  std::shared_ptr<FileSystem> fs_;
  LocalFileWriter writer_;
  std::optional<std::string> onDisk_, backupOnDisk_;
  std::function<void()> onReplaced_;
  bool backupKept_ = false;
};

}  // namespace backend
