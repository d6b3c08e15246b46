#pragma once
// Preference store kept as prefs.json (one JSON object of strings) in the data folder, under
// the rules of StoredFile. With no good file and a good backup, the backup's values are used
// and the file's own usable values, newer, win over them.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/local/AtomicFile.h"
#include "backend/local/DataFolder.h"
#include "backend/local/MemoryPrefsStore.h"
#include "backend/local/StoreTally.h"
#include "backend/local/StoredFile.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"

namespace backend {

class FilePrefsStore : public eng::PrefsStore {
 public:
  // The format of prefs.json, written in it under kVersionKey (a string, as every value of the
  // file is, so that older games still read the file); files from before it have none (0) and
  // hold the same as version 1. The key is the file's own: the game never sees it.
  static constexpr int kFileVersion = 1;
  static constexpr const char* kVersionKey = "formatVersion";
  // Whether a stored value is one the game can use; a file holding one that is not counts as
  // damaged, and the backup's value for that key is preferred.
  using Validator = std::function<bool(const std::string& key, const std::string& value)>;

  static constexpr const char* kFileName = "prefs.json";

  // Loads what the folder holds in fileName (the player's settings live beside the save under
  // a name of their own, under the same rules). Writes nothing while another game holds the
  // folder.
  FilePrefsStore(std::shared_ptr<DataFolder> folder, eng::Log& log, Validator validator = nullptr,
                 const std::string& fileName = kFileName);
  // Takes the folder (and its lock) for itself.
  FilePrefsStore(const std::filesystem::path& folder, eng::Log& log);

  bool HasKey(const std::string& key) const override { return values_.HasKey(key); }
  std::string GetString(const std::string& key, const std::string& fallback = "") const override {
    return values_.GetString(key, fallback);
  }
  void SetString(const std::string& key, const std::string& value) override;
  std::vector<std::string> Keys() const override { return values_.Keys(); }

  const std::filesystem::path& Path() { return stored_.File().Path(); }
  // Tests inject a failing writer here.
  AtomicFile& File() { return stored_.File(); }

  // Stores tried and failed; a refused folder fails every one.
  const StoreTally& Tally() const { return stored_.Tally(); }
  // Nothing is stored: another game holds the folder, or its lock cannot be taken.
  bool ReadOnly() const { return !stored_.Writable(); }

 private:
  using Values = std::map<std::string, std::string>;
  StoredFile::Verdict Examine(const std::string& text, std::string* why) const;
  void Load();
  void Use(Values values);
  std::string Text() const;

  std::shared_ptr<DataFolder> folder_;
  eng::Log& log_;
  Validator validator_;
  StoredFile stored_;
  MemoryPrefsStore values_;
};

}  // namespace backend
