/*
 * Keeps the current value of each key in a map and, beside it, a log of the writes that History
 * filters by key.
 */
#include "backend/local/MemoryPrefsStore.h"

namespace backend {

std::string MemoryPrefsStore::GetString(const std::string& key, const std::string& fallback) const {
  const auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void MemoryPrefsStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  // Logged even when the value is unchanged: setting a key twice to the same text leaves one map
  // entry but two here.
  history_.emplace_back(key, value);
  ++writes_;
}

std::vector<std::string> MemoryPrefsStore::History(const std::string& key) const {
  std::vector<std::string> out;
  for (const auto& [k, v] : history_) {
    if (k == key) out.push_back(v);
  }
  return out;
}

std::vector<std::string> MemoryPrefsStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& entry : values_) keys.push_back(entry.first);
  return keys;
}

}  // namespace backend
