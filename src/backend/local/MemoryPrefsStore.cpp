#include "backend/local/MemoryPrefsStore.h"

namespace backend {

std::string MemoryPrefsStore::GetString(const std::string& key, const std::string& fallback) const {
  const auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void MemoryPrefsStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  ++writes_;
}

std::vector<std::string> MemoryPrefsStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& entry : values_) keys.push_back(entry.first);
  return keys;
}

}  // namespace backend
