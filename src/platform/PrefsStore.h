#pragma once
// Persistent map of string values by string key. Every write is stored before it returns.
#include <string>
#include <vector>

namespace eng {

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  // Every stored key, sorted.
  virtual std::vector<std::string> Keys() const = 0;
};

}  // namespace eng
