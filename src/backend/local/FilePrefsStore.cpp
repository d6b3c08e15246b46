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

}  // namespace

FilePrefsStore::FilePrefsStore(std::shared_ptr<DataFolder> folder, eng::Log& log, Validator validator,
                               const std::string& fileName)
    : folder_(std::move(folder)),
      log_(log),
      validator_(std::move(validator)),
      stored_(folder_, fileName, fs::path(fileName).stem().string(),
              fileName == kFileName ? "empty preferences" : "the first-launch values", log) {
  Load();
}

FilePrefsStore::FilePrefsStore(const fs::path& folder, eng::Log& log)
    : FilePrefsStore(std::make_shared<DataFolder>(folder, log), log) {}

StoredFile::Verdict FilePrefsStore::Examine(const std::string& text, std::string* why) const {
  const auto values = ParseObjectOfStrings(text);
  if (!values) {
    *why = "is not a JSON object of strings";
    return StoredFile::Verdict::Damaged;
  }
  for (const auto& [key, value] : *values) {
    if (validator_ && !validator_(key, value)) {
      *why = "holds a value the game cannot use";
      return StoredFile::Verdict::Partial;
    }
  }
  return StoredFile::Verdict::Good;
}

void FilePrefsStore::Load() {
  const StoredFile::Loaded loaded = stored_.Load([this](const std::string& text, std::string* why) {
    return Examine(text, why);
  });
  const auto valuesOf = [](const StoredFile::Found& found) {
    return found.Usable() ? ParseObjectOfStrings(found.read.text).value_or(Values{}) : Values{};
  };
  switch (loaded.source) {
    case StoredFile::Source::Main: Use(valuesOf(loaded.main)); break;
    case StoredFile::Source::Revived: Use(valuesOf(loaded.revived)); break;
    case StoredFile::Source::Backup: {
      // The file's usable values are newer than the backup's, so they win.
      Values values = valuesOf(loaded.backup);
      for (const auto& [key, value] : valuesOf(loaded.main)) {
        if (!validator_ || validator_(key, value)) values[key] = value;
      }
      Use(values);
      break;
    }
    case StoredFile::Source::None:
      // No good file: what can be read is still better than nothing; the game recovers what
      // it can of a damaged value.
      Use(loaded.main.Usable() ? valuesOf(loaded.main) : valuesOf(loaded.backup));
      break;
  }
  stored_.Settle(loaded, Text());
}

void FilePrefsStore::Use(Values values) {
  // A later format migrates older files here, by the version they were found in (none: 0).
  values.erase(kVersionKey);
  for (const auto& [key, value] : values) values_.SetString(key, value);
}

std::string FilePrefsStore::Text() const {
  nlohmann::json doc = nlohmann::json::object();
  for (const std::string& key : values_.Keys()) doc[key] = values_.GetString(key);
  doc[kVersionKey] = std::to_string(kFileVersion);
  // A value that is not UTF-8 is stored with replacement characters rather than not at all.
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void FilePrefsStore::SetString(const std::string& key, const std::string& value) {
  values_.SetString(key, value);
  stored_.Store(Text());
}

}  // namespace backend
