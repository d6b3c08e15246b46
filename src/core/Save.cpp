#include "core/Save.h"

#include <cstdint>

#include <nlohmann/json.hpp>

namespace sw {

namespace {

// Members in insertion order, and float as the number type, so that a float member is written
// as the shortest text that reads back to the same 32-bit value ("0.1", not "0.100000001").
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

bool Fail(std::string* error, std::string why) {
  if (error != nullptr) *error = std::move(why);
  return false;
}

const Json* Member(const Json& j, const char* key, std::string* error) {
  const auto it = j.find(key);
  if (it == j.end()) {
    Fail(error, std::string("missing member ") + key);
    return nullptr;
  }
  return &*it;
}

bool Wrong(std::string* error, const char* key, const char* what) {
  return Fail(error, std::string("member ") + key + " is not " + what);
}

// Integers are accepted where a float is stored: a best score of 12 may be written as 12.
bool ReadFloat(const Json& j, const char* key, float* out, std::string* error) {
  const Json* m = Member(j, key, error);
  if (m == nullptr) return false;
  if (!m->is_number()) return Wrong(error, key, "a number");
  *out = m->get<float>();
  return true;
}

bool ReadInt(const Json& j, const char* key, int* out, std::string* error) {
  const Json* m = Member(j, key, error);
  if (m == nullptr) return false;
  if (!m->is_number_integer()) return Wrong(error, key, "an integer");
  // Read as unsigned, a number above INT64_MAX would wrap into range as a negative value.
  if (m->is_number_unsigned() && m->get<uint64_t>() > static_cast<uint64_t>(INT32_MAX))
    return Wrong(error, key, "a 32-bit integer");
  const auto v = m->get<int64_t>();
  if (v < INT32_MIN || v > INT32_MAX) return Wrong(error, key, "a 32-bit integer");
  *out = static_cast<int>(v);
  return true;
}

bool ReadBool(const Json& j, const char* key, bool* out, std::string* error) {
  const Json* m = Member(j, key, error);
  if (m == nullptr) return false;
  if (!m->is_boolean()) return Wrong(error, key, "a boolean");
  *out = m->get<bool>();
  return true;
}

bool ReadFlags(const Json& j, const char* key, std::array<bool, 9>* out, std::string* error) {
  const Json* m = Member(j, key, error);
  if (m == nullptr) return false;
  if (!m->is_array() || m->size() != out->size()) return Wrong(error, key, "an array of 9 entries");
  for (std::size_t i = 0; i < out->size(); ++i) {
    if (!(*m)[i].is_boolean()) return Wrong(error, key, "an array of booleans");
    (*out)[i] = (*m)[i].get<bool>();
  }
  return true;
}

}  // namespace

std::string Save::ToJson() const {
  Json j;
  j["bestScore"] = bestScore;
  j["money"] = money;
  j["indexSprite"] = indexSprite;
  j["indexTail"] = indexTail;
  j["showVideoADSCount"] = showVideoADSCount;
  j["AdsTimder"] = AdsTimder;
  j["isActiveSprite"] = isActiveSprite;
  j["isActiveTail"] = isActiveTail;
  j["sound"] = sound;
  return j.dump();
}

std::optional<Save> Save::FromJson(const std::string& text, std::string* error) {
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    Fail(error, "not JSON");
    return std::nullopt;
  }
  if (!j.is_object()) {
    Fail(error, "not a JSON object");
    return std::nullopt;
  }
  Save s;
  const bool ok = ReadFloat(j, "bestScore", &s.bestScore, error) && ReadInt(j, "money", &s.money, error) &&
                  ReadInt(j, "indexSprite", &s.indexSprite, error) && ReadInt(j, "indexTail", &s.indexTail, error) &&
                  ReadInt(j, "showVideoADSCount", &s.showVideoADSCount, error) &&
                  ReadFloat(j, "AdsTimder", &s.AdsTimder, error) &&
                  ReadFlags(j, "isActiveSprite", &s.isActiveSprite, error) &&
                  ReadFlags(j, "isActiveTail", &s.isActiveTail, error) && ReadBool(j, "sound", &s.sound, error);
  if (!ok) return std::nullopt;
  return s;
}

}  // namespace sw
