#include "backend/local/FilePrefsStore.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace backend {
namespace fs = std::filesystem;

namespace {

// Reads the one shape the store writes, a flat object of strings, straight from the parser's
// events: anything nested stops the parse at once, so no depth of nesting costs more than
// its first level.
class ObjectOfStrings {
 public:
  explicit ObjectOfStrings(std::map<std::string, std::string>* out) : out_(out) {}
  bool null() { return false; }
  bool boolean(bool) { return false; }
  bool number_integer(nlohmann::json::number_integer_t) { return false; }
  bool number_unsigned(nlohmann::json::number_unsigned_t) { return false; }
  bool number_float(nlohmann::json::number_float_t, const std::string&) { return false; }
  bool binary(nlohmann::json::binary_t&) { return false; }
  bool string(std::string& s) {
    if (depth_ != 1) return false;
    (*out_)[key_] = s;
    return true;
  }
  bool start_object(std::size_t) { return ++depth_ == 1; }
  bool key(std::string& k) {
    key_ = k;
    return true;
  }
  bool end_object() {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) { return false; }
  bool end_array() { return false; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  std::map<std::string, std::string>* out_;
  std::string key_;
  int depth_ = 0;
};

std::optional<std::map<std::string, std::string>> ParseObjectOfStrings(const std::string& text) {
  std::map<std::string, std::string> values;
  ObjectOfStrings handler(&values);
  if (!nlohmann::json::sax_parse(text, &handler)) return std::nullopt;
  return values;
}

std::string Problem(const fs::path& path, const AtomicFile::ReadResult& read, bool parsed) {
  if (!read.error.empty()) return read.error;
  if (!parsed) return path.string() + " is not a JSON object of strings";
  return path.string() + " holds a value the game cannot use";
}

}  // namespace

FilePrefsStore::FilePrefsStore(std::shared_ptr<DataFolder> folder, eng::Log& log, Validator validator,
                               const std::string& fileName)
    : folder_(std::move(folder)),
      log_(log),
      validator_(std::move(validator)),
      file_(folder_->Path() / fileName, std::shared_ptr<FileSystem>(folder_, &folder_->Fs())) {
  Load();
}

FilePrefsStore::FilePrefsStore(const fs::path& folder, eng::Log& log)
    : FilePrefsStore(std::make_shared<DataFolder>(folder, log), log) {}

FilePrefsStore::Found FilePrefsStore::Examine(const fs::path& path) {
  Found f;
  f.read = file_.Read(path);
  if (f.read.state != AtomicFile::State::Ok) return f;
  f.values = ParseObjectOfStrings(f.read.text);
  if (f.values && validator_) {
    for (const auto& [key, value] : *f.values) {
      if (!validator_(key, value)) f.badKeys.push_back(key);
    }
  }
  return f;
}

void FilePrefsStore::Load() {
  if (folder_->Writable()) file_.RemoveStaleTemps();
  Found main = Examine(file_.Path());
  Found backup = Examine(file_.BackupPath());
  if (!main.Good()) {
    LoadWithoutGoodMain(main, backup);
    return;
  }
  Use(*main.values);
  mainGood_ = true;
  onDisk_ = main.read.text;
  if (backup.Good()) backupOnDisk_ = backup.read.text;
  // The next store would replace a damaged backup: keep it first.
  if (backup.Present() && !backup.Good()) {
    log_.Error("prefs: " + Problem(file_.BackupPath(), backup.read, backup.values.has_value()));
    PutAside(file_.BackupPath(), backup, true);
  }
}

void FilePrefsStore::LoadWithoutGoodMain(Found& main, Found& backup) {
  const bool backupGood = backup.Good();
  if (main.Present()) {
    log_.Error("prefs: " + Problem(file_.Path(), main.read, main.values.has_value()));
    // An unreadable file may be the newest progress: it is moved only when a good backup
    // stands in for it.
    PutAside(file_.Path(), main, backupGood);
  }
  if (backup.Present() && !backupGood) {
    log_.Error("prefs: " + Problem(file_.BackupPath(), backup.read, backup.values.has_value()));
    PutAside(file_.BackupPath(), backup, false);
  }
  if (backupGood) {
    // The main file's usable values are newer than the backup's, so they win.
    Values values = *backup.values;
    if (main.values) {
      for (const auto& [key, value] : *main.values) {
        if (std::find(main.badKeys.begin(), main.badKeys.end(), key) == main.badKeys.end()) values[key] = value;
      }
    }
    Use(values);
    log_.Error("prefs: using the backup " + file_.BackupPath().string());
    // The backup stays as it is until a good main file stands beside it again.
    if (folder_->Writable() && !refused_) Save(false);
    return;
  }
  // No good file: what can be read is still better than nothing; the game recovers what it
  // can of a damaged value.
  if (main.values) {
    Use(*main.values);
  } else if (backup.values) {
    Use(*backup.values);
  } else if (main.Present() || backup.Present()) {
    log_.Error("prefs: no usable backup; starting with empty preferences");
  }
}

bool FilePrefsStore::PutAside(const fs::path& path, Found& found, bool mayMove) {
  if (!folder_->Writable()) return true;  // nothing here will be written over
  const bool unreadable = found.read.state == AtomicFile::State::Unreadable;
  if (unreadable && !mayMove) {
    Refuse(path.string() + " cannot be read and no good backup stands in for it");
    return false;
  }
  // A readable file stays in place (linked or copied aside) until good content replaces it,
  // so a crash during the recovery still finds it on the next start.
  const bool copy = found.read.state == AtomicFile::State::Ok;
  std::string error;
  const auto aside = file_.SetAside(path, unreadable ? "unreadable" : "corrupt", copy ? &found.read.text : nullptr, &error);
  if (!aside) {
    Refuse(error);
    return false;
  }
  log_.Error("prefs: " + path.string() + " kept as " + aside->string());
  return true;
}

void FilePrefsStore::Refuse(const std::string& why) {
  if (!refused_) {
    log_.Error("prefs: " + why + "; nothing will be stored in " + folder_->Path().string() +
               ", so the files there stay as they are");
  }
  refused_ = true;
}

void FilePrefsStore::Use(Values values) {
  // A later format migrates older files here, by the version they were found in (none: 0).
  values.erase(kVersionKey);
  for (const auto& [key, value] : values) values_.SetString(key, value);
}

bool FilePrefsStore::Save(bool keepBackup) {
  if (!folder_->Writable()) return false;
  if (refused_) {
    tally_.Record(false);
    return false;
  }
  nlohmann::json doc = nlohmann::json::object();
  for (const std::string& key : values_.Keys()) doc[key] = values_.GetString(key);
  doc[kVersionKey] = std::to_string(kFileVersion);
  // A value that is not UTF-8 is stored with replacement characters rather than not at all.
  std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // The game stores its unchanged record at several fixed moments (three at every start), each
  // at the cost of two flushes to disk. Once the file and its backup both hold it, a store
  // would leave both as they are: it is not made.
  if (text == onDisk_ && text == backupOnDisk_) {
    tally_.Record(true);
    return true;
  }
  std::string error;
  const bool rotate = keepBackup && mainGood_;
  const bool replaced = file_.Replace(text, &error, rotate);
  if (replaced) mainGood_ = true;
  if (replaced && error.empty()) {
    if (rotate) backupOnDisk_ = file_.BackupKept() ? onDisk_ : std::nullopt;
    onDisk_ = std::move(text);
  } else {
    // The files may hold either content, or not be on the disk for good yet.
    onDisk_.reset();
    backupOnDisk_.reset();
  }
  if (!error.empty()) log_.Error("prefs: " + error);
  tally_.Record(error.empty());
  return error.empty();
}

void FilePrefsStore::SetString(const std::string& key, const std::string& value) {
  values_.SetString(key, value);
  Save(true);
}

}  // namespace backend
