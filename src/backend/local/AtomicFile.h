#pragma once
// One file whose content is replaced so that a crash or power cut at any moment leaves the
// old bytes or the new ones, never a mix. The content it replaces is kept as <name>.bak.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

class AtomicFile {
 public:
  // Writes every byte to an open descriptor; false when it could not. Tests swap in one that
  // stops half-way to show that the old content survives.
  using Writer = std::function<bool(int fd, std::string_view bytes)>;

  explicit AtomicFile(std::filesystem::path path);

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path BackupPath() const;
  std::filesystem::path TempPath() const;
  void SetWriter(Writer writer);
  // Runs after each successful Replace: the browser build persists its folder from here.
  void SetOnReplaced(std::function<void()> onReplaced) { onReplaced_ = std::move(onReplaced); }

  // False, with a reason, when the file was left as it was.
  bool Replace(std::string_view content, std::string* error);

  // The whole file; nullopt when it is missing (error left empty) or unreadable (error set).
  static std::optional<std::string> Read(const std::filesystem::path& path, std::string* error);
  // Moves the file to "<name>.<tag>-<local time>" under a name nothing holds yet (a numeric
  // suffix breaks ties), so an earlier file set aside is never overwritten.
  static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path,
                                                      std::string_view tag, std::string* error);

 private:
  bool WriteTemp(std::string_view content, std::string* error);
  void KeepBackup();

  std::filesystem::path path_;
  Writer writer_;
  std::function<void()> onReplaced_;
};

}  // namespace backend
