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

// Integers are accepted where a float is stored: a best score of 12 may be written as 12.
bool ReadFloat(const Json& j, const char* key, float* out, std::string* error) {
  const auto it = j.find(key);
  if (it == j.end()) return Fail(error, std::string("missing member ") + key);
  if (!it->is_number()) return Fail(error, std::string("member ") + key + " is not a number");
  *out = it->get<float>();
  return true;
}

bool ReadInt(const Json& j, const char* key, int* out, std::string* error) {
  const auto it = j.find(key);
  if (it == j.end()) return Fail(error, std::string("missing member ") + key);
  if (!it->is_number_integer()) return Fail(error, std::string("member ") + key + " is not an integer");
  const auto v = it->get<int64_t>();
  if (v < INT32_MIN || v > INT32_MAX) return Fail(error, std::string("member ") + key + " is out of range");
  *out = static_cast<int>(v);
  return true;
}

bool ReadBool(const Json& j, const char* key, bool* out, std::string* error) {
  const auto it = j.find(key);
  if (it == j.end()) return Fail(error, std::string("missing member ") + key);
  if (!it->is_boolean()) return Fail(error, std::string("member ") + key + " is not a boolean");
  *out = it->get<bool>();
  return true;
}

bool ReadFlags(const Json& j, const char* key, std::array<bool, 9>* out, std::string* error) {
  const auto it = j.find(key);
  if (it == j.end()) return Fail(error, std::string("missing member ") + key);
  if (!it->is_array() || it->size() != out->size())
    return Fail(error, std::string("member ") + key + " is not an array of 9 entries");
  for (std::size_t i = 0; i < out->size(); ++i) {
    if (!(*it)[i].is_boolean()) return Fail(error, std::string("member ") + key + " holds a non-boolean");
    (*out)[i] = (*it)[i].get<bool>();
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
