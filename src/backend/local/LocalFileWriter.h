#pragma once
// The one way the game writes a file: a new, uniquely named temporary file beside the target,
// created exclusively and never through a link, every write, the flush and the close checked,
// then renamed over the target (a rename replaces a link, it never follows one) and the folder
// flushed. A crash leaves the old file or the new one, and at worst a temporary file that the
// owner of the folder clears.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "backend/local/FileSystem.h"
#include "platform/FileWriter.h"

namespace backend {

class LocalFileWriter : public eng::FileWriter {
 public:
  // Writes every byte to an open descriptor; false when it could not. Tests swap in one that
  // stops half-way.
  using Writer = std::function<bool(int fd, std::string_view bytes)>;

  explicit LocalFileWriter(std::shared_ptr<FileSystem> fs = nullptr);

  bool Write(const std::string& path, std::string_view bytes, std::string* error) override;

  FileSystem& Fs() { return *fs_; }
  void SetWriter(Writer writer) { writer_ = std::move(writer); }
  // Permissions of the files it makes; a file holding a secret is the owner's alone.
  void SetMode(mode_t mode) { mode_ = mode; }
  mode_t Mode() const { return mode_; }

  // The pieces, for stores that do more between them.
  bool WriteAll(int fd, std::string_view bytes);
  // "<near>.tmp-<pid>-<n>", made here with O_EXCL|O_NOFOLLOW: two games writing at the same
  // moment never share one.
  int CreateUnique(const std::filesystem::path& near, std::filesystem::path* made);
  std::filesystem::path UniqueName(const std::filesystem::path& near);
  // A new temporary file beside near holding bytes, flushed to disk.
  bool WriteTemp(const std::filesystem::path& near, std::string_view bytes, std::filesystem::path* tmp,
                 std::string* error);
  // Without this the renames themselves may not survive a power cut.
  bool SyncFolder(const std::filesystem::path& file, std::string* error);

 private:
  std::shared_ptr<FileSystem> fs_;
  Writer writer_;
  unsigned counter_ = 0;
  mode_t mode_ = 0644;
};

}  // namespace backend
