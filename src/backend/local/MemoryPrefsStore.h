#pragma once
// Preference store that lives only as long as the object: for tests and throwaway runs.
#include <map>
#include <string>
#include <vector>

#include "platform/PrefsStore.h"

namespace backend {

class MemoryPrefsStore : public eng::PrefsStore {
 public:
  bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
  std::string GetString(const std::string& key, const std::string& fallback = "") const override;
  void SetString(const std::string& key, const std::string& value) override;
  std::vector<std::string> Keys() const override;
  // How many times SetString ran: tests check that the game saves when it should.
  int Writes() const { return writes_; }
  // Every value written to key, oldest first.
  std::vector<std::string> History(const std::string& key) const;

 private:
  std::map<std::string, std::string> values_;
  std::vector<std::pair<std::string, std::string>> history_;
  int writes_ = 0;
};

}  // namespace backend
