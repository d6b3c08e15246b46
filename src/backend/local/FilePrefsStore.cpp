#include "backend/local/FilePrefsStore.h"

#include <nlohmann/json.hpp>

namespace backend {
namespace fs = std::filesystem;

FilePrefsStore::FilePrefsStore(const fs::path& folder, eng::Log& log) : log_(log), file_(folder / "prefs.json") {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) log_.Error("prefs: cannot create " + folder.string() + ": " + ec.message());
  Load();
}

std::optional<FilePrefsStore::Values> FilePrefsStore::Parse(const fs::path& path, bool* missing) {
  std::string error;
  const std::optional<std::string> text = AtomicFile::Read(path, &error);
  *missing = !text && error.empty();
  if (!text) {
    if (!error.empty()) log_.Error("prefs: " + error);
    return std::nullopt;
  }
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  bool ok = doc.is_object();
  Values values;
  if (ok) {
    for (const auto& [key, value] : doc.items()) {
      if (!value.is_string()) {
        ok = false;
        break;
      }
      values[key] = value.get<std::string>();
    }
  }
  if (ok) return values;
  std::string reason = "prefs: " + path.string() + " is not a JSON object of strings";
  if (const auto aside = AtomicFile::SetAside(path, "corrupt", &error)) {
    reason += "; moved to " + aside->string();
  } else {
    reason += "; " + error;
  }
  log_.Error(reason);
  return std::nullopt;
}

void FilePrefsStore::Load() {
  bool missing = false;
  if (auto values = Parse(file_.Path(), &missing)) {
    Use(*values);
    return;
  }
  if (missing) return;  // first start
  bool backupMissing = false;
  if (auto values = Parse(file_.BackupPath(), &backupMissing)) {
    Use(*values);
    log_.Error("prefs: using the backup " + file_.BackupPath().string());
    // Rewritten at once, or a crash before the next write would start clean on the next run.
    Save();
    return;
  }
  log_.Error("prefs: no usable backup; starting with empty preferences");
}

void FilePrefsStore::Use(const Values& values) {
  for (const auto& [key, value] : values) values_.SetString(key, value);
}

bool FilePrefsStore::Save() {
  nlohmann::json doc = nlohmann::json::object();
  for (const std::string& key : values_.Keys()) doc[key] = values_.GetString(key);
  std::string error;
  if (file_.Replace(doc.dump(2) + "\n", &error)) return true;
  log_.Error("prefs: " + error);
  return false;
}

void FilePrefsStore::SetString(const std::string& key, const std::string& value) {
  values_.SetString(key, value);
  Save();
}

}  // namespace backend
