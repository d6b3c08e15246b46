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

#include <sys/types.h>

#include "backend/local/FileSystem.h"

namespace backend {

class AtomicFile {
 public:
  static constexpr std::size_t kMaxBytes = 1 << 20;

  // Writes every byte to an open descriptor; false when it could not. Tests swap in one that
  // stops half-way to show that the old content survives.
  using Writer = std::function<bool(int fd, std::string_view bytes)>;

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
  void SetWriter(Writer writer);
  // Permissions of the files it makes; a file holding a secret is the owner's alone.
  void SetMode(mode_t mode) { mode_ = mode; }
  // Runs after each successful Replace: the browser build persists its folder from here.
  void SetOnReplaced(std::function<void()> onReplaced) { onReplaced_ = std::move(onReplaced); }

  // True when the new content is in place. keepBackup first makes the file now in place the
  // backup: pass false when that file is not a good one, or it would replace a good backup.
  // *error may be set even on success, when the folder could not be flushed afterwards.
  bool Replace(std::string_view content, std::string* error, bool keepBackup = true);
  // Whether the last Replace made the file it replaced the backup (it may not: no file was in
  // place, or neither a link nor a copy could be made).
  bool BackupKept() const { return backupKept_; }

  ReadResult Read(const std::filesystem::path& path);
  // Puts the file at path under "<name>.<tag>-<local time>[-n]", a name nothing holds yet, so
  // an earlier file set aside is never overwritten. With a copy of its content the file stays
  // where it is (a hard link, or a written copy), else it is renamed away.
  std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path, std::string_view tag,
                                                const std::string* copy, std::string* error);
  // Temporary files that a killed game left behind. Only the game that holds the folder may
  // call this: another one's temporary file may be in use.
  void RemoveStaleTemps();

 private:
  bool WriteAll(int fd, std::string_view bytes);
  // A new, uniquely named temporary file holding content, flushed to disk.
  bool WriteTemp(const std::filesystem::path& near, std::string_view content, std::filesystem::path* tmp,
                 std::string* error);
  int CreateUnique(const std::filesystem::path& near, std::filesystem::path* made);
  bool KeepBackup();
  bool SyncFolder(std::string* error);

  std::filesystem::path path_;
  std::shared_ptr<FileSystem> fs_;
  Writer writer_;
  unsigned tempCounter_ = 0;
  mode_t mode_ = 0644;
  std::function<void()> onReplaced_;
  bool backupKept_ = false;
};

}  // namespace backend
