#pragma once
// Preference store kept as prefs.json (one JSON object of strings) in the data folder. Every
// write replaces the file atomically and keeps the previous good one as prefs.json.bak; a file
// that cannot be read back is set aside, never overwritten, and the backup is used instead.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/local/AtomicFile.h"
#include "backend/local/MemoryPrefsStore.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"

namespace backend {

class FilePrefsStore : public eng::PrefsStore {
 public:
  // Creates the folder if needed and loads what it holds.
  FilePrefsStore(const std::filesystem::path& folder, eng::Log& log);

  bool HasKey(const std::string& key) const override { return values_.HasKey(key); }
  std::string GetString(const std::string& key, const std::string& fallback = "") const override {
    return values_.GetString(key, fallback);
  }
  void SetString(const std::string& key, const std::string& value) override;
  std::vector<std::string> Keys() const override { return values_.Keys(); }

  const std::filesystem::path& Path() const { return file_.Path(); }
  // Tests inject a failing writer here.
  AtomicFile& File() { return file_; }

 private:
  using Values = std::map<std::string, std::string>;
  void Load();
  void Use(const Values& values);
  // The values in path, or nullopt after logging why they could not be had.
  std::optional<Values> Parse(const std::filesystem::path& path, bool* missing);
  bool Save();

  eng::Log& log_;
  AtomicFile file_;
  MemoryPrefsStore values_;
};

}  // namespace backend
