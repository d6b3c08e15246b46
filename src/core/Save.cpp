#include "core/Save.h"
#include "core/SaveMembers.h"

#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace sw {

namespace {

// Members in insertion order, and float as the number type, so that a float member is written
// as the shortest text that reads back to the same 32-bit value ("0.1", not "0.100000001").
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;
// Read with double, so that a number beyond the float range (1e39) costs only its own member
// and not the whole record; every float the game writes reads back the same through double.
// The reader looks members up by name, so their order does not matter: the library's own json
// reads them, the same code as every other reader in the game links (a second instantiation of
// the parser was about 50 KB of the page's wasm).
using ReadJson = nlohmann::json;

// A record is two levels deep; anything much deeper is damage, and is dropped while it is
// parsed instead of being built (and copied) in full.
constexpr int kMaxDepth = 8;

// Reads one member after another into a record that starts as the first launch's, noting each
// member that has to keep that value: damaged, or missing (a record stored before the member
// existed, which is not damage).
class MemberReader {
 public:
  MemberReader(const ReadJson& j, RecoveredSave* out) : j_(j), out_(out) {}

  void Read(const char* key, float* out) {
    const ReadJson* m = Find(key);
    if (m == nullptr) return;
    if (!m->is_number()) return Wrong(key, "a number");
    const double v = m->get<double>();
    // Halfway between the largest float and the next power of two: anything from there on
    // would round to infinity.
    const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    if (!(std::abs(v) < limit)) return Wrong(key, "a float");
    *out = static_cast<float>(v);
  }

  void Read(const char* key, int* out) {
    const ReadJson* m = Find(key);
    if (m == nullptr) return;
    if (!m->is_number_integer()) return Wrong(key, "an integer");
    // Read as unsigned, a number above INT64_MAX would wrap into range as a negative value.
    if (m->is_number_unsigned() && m->get<uint64_t>() > static_cast<uint64_t>(INT32_MAX))
      return Wrong(key, "a 32-bit integer");
    const auto v = m->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return Wrong(key, "a 32-bit integer");
    *out = static_cast<int>(v);
  }

  void Read(const char* key, bool* out) {
    const ReadJson* m = Find(key);
    if (m == nullptr) return;
    if (!m->is_boolean()) return Wrong(key, "a boolean");
    *out = m->get<bool>();
  }

  // All nine or none: a list is only taken whole.
  void Read(const char* key, std::array<bool, 9>* out) {
    const ReadJson* m = Find(key);
    if (m == nullptr) return;
    if (!m->is_array() || m->size() != out->size()) return Wrong(key, "an array of 9 entries");
    std::array<bool, 9> read{};
    for (std::size_t i = 0; i < read.size(); ++i) {
      if (!(*m)[i].is_boolean()) return Wrong(key, "an array of booleans");
      read[i] = (*m)[i].get<bool>();
    }
    *out = read;
  }

 private:
  const ReadJson* Find(const char* key) {
    const auto it = j_.find(key);
    if (it != j_.end()) return &*it;
    out_->missing.push_back(key);
    return nullptr;
  }
  void Wrong(const char* key, const char* what) {
    out_->problems.push_back(std::string("member ") + key + " is not " + what);
  }

  const ReadJson& j_;
  RecoveredSave* out_;
};

}  // namespace

Save Save::FirstLaunch() {
  Save s;
  s.money = 400;
  s.isActiveSprite[0] = true;
  s.isActiveTail[0] = true;
  s.sound = true;
  return s;
}

std::string Save::ToJson() const {
  Json j;
  ForEachSaveMember([&](const auto& m) { j[m.key] = this->*m.field; });
  return j.dump();
}

RecoveredSave Save::Recover(const std::string& text) {
  RecoveredSave out;
  bool tooDeep = false;
  const auto limit = [&tooDeep](int depth, ReadJson::parse_event_t, ReadJson&) {
    if (depth > kMaxDepth) tooDeep = true;
    return !tooDeep;
  };
  const ReadJson j = ReadJson::parse(text, limit, false);
  if (tooDeep) {
    out.problems.push_back("nested more than " + std::to_string(kMaxDepth) + " levels deep");
    return out;
  }
  if (j.is_discarded()) {
    out.problems.push_back("not JSON");
    return out;
  }
  if (!j.is_object()) {
    out.problems.push_back("not a JSON object");
    return out;
  }
  Save s = FirstLaunch();
  MemberReader read(j, &out);
  ForEachSaveMember([&](const auto& m) { read.Read(m.key, &(s.*m.field)); });
  out.record = s;
  return out;
}

std::optional<Save> Save::FromJson(const std::string& text, std::string* error) {
  RecoveredSave r = Recover(text);
  if (r.problems.empty()) return r.record;
  if (error != nullptr) *error = r.problems.front();
  return std::nullopt;
}

}  // namespace sw
