#pragma once
// Preference store kept as prefs.json (one JSON object of strings) in the data folder. Every
// write replaces the file atomically and keeps the previous good one as prefs.json.bak. A file
// that is not a good one is never overwritten: it is set aside (prefs.json.corrupt-<time>, one
// file per occurrence), and the backup's values are preferred to it; a file that cannot even be
// read is moved aside only when a good backup stands in for it, and otherwise the store
// refuses to write to the folder for the whole game.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/local/AtomicFile.h"
#include "backend/local/DataFolder.h"
#include "backend/local/MemoryPrefsStore.h"
#include "backend/local/StoreTally.h"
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

  const std::filesystem::path& Path() const { return file_.Path(); }
  // Tests inject a failing writer here.
  AtomicFile& File() { return file_; }

  // Stores tried and failed; a refused folder fails every one.
  const StoreTally& Tally() const { return tally_; }
  // Another game holds the folder: nothing is stored, by design.
  bool ReadOnly() const { return !folder_->Writable(); }

 private:
  using Values = std::map<std::string, std::string>;
  struct Found {
    AtomicFile::ReadResult read;
    std::optional<Values> values;  // when the text is a JSON object of strings
    std::vector<std::string> badKeys;
    bool Good() const { return values && badKeys.empty(); }
    bool Present() const { return read.state != AtomicFile::State::Missing; }
  };

  Found Examine(const std::filesystem::path& path);
  void Load();
  void LoadWithoutGoodMain(Found& main, Found& backup);
  // Keeps a damaged file out of harm's way; false (and the store refuses) when it cannot.
  bool PutAside(const std::filesystem::path& path, Found& found, bool mayMove);
  void Refuse(const std::string& why);
  void Use(Values values);
  bool Save(bool keepBackup);

  std::shared_ptr<DataFolder> folder_;
  eng::Log& log_;
  Validator validator_;
  AtomicFile file_;
  MemoryPrefsStore values_;
  bool mainGood_ = false;  // prefs.json holds a good file, fit to become the backup
  bool refused_ = false;
  // What prefs.json and its backup are known to hold, byte for byte.
  std::optional<std::string> onDisk_, backupOnDisk_;
  StoreTally tally_;
};

}  // namespace backend
