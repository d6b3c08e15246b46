/*
 * Turns the text of a server's answer into plain structs, or into nullopt when a required member
 * is missing or out of range. Each public parser goes through Parse, which bounds the nesting, and
 * then through Str and Int, which check type and size before anything is copied out. Optional
 * members that fail those checks keep their defaults instead of spoiling the answer. A board takes
 * one more path: its parts are merged by rank, then FitRows trims them to what the screen shows.
 */
#include "backend/online/ServerAnswers.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace backend::answers {

namespace {

using nlohmann::json;

constexpr size_t kMaxText = 64;
constexpr size_t kMaxToken = 512;
constexpr size_t kMaxRows = 32;
constexpr int kMaxDepth = 16;

// Deeper input is dropped while it is parsed, not built in full first.
json Parse(const std::string& body) {
  bool tooDeep = false;
  const auto limit = [&tooDeep](int depth, json::parse_event_t, json&) {
    if (depth > kMaxDepth) tooDeep = true;
    return !tooDeep;
  };
  json doc = json::parse(body, limit, false);
  // The callback only prunes the deep parts, and what remains could still look like a proper
  // answer, so the whole document is given up. Text that is not JSON comes back as a discarded
  // value, which is no object either, so callers need a single check.
  if (tooDeep) return json();
  return doc;
}

// On false, *out is left untouched, so callers can ignore the result for an optional member and
// keep its default. The limit counts bytes, not characters, and longer text is refused, not cut.
bool Str(const json& o, const char* key, std::string* out, size_t most = kMaxText) {
  if (!o.is_object()) return false;
  const auto it = o.find(key);
  if (it == o.end() || !it->is_string()) return false;
  const std::string& s = it->get_ref<const std::string&>();
  if (s.size() > most) return false;
  *out = s;
  return true;
}

// A number written with a fraction or exponent, such as 3.0, is not an integer to the parser and
// is refused.
bool Int(const json& o, const char* key, int64_t* out) {
  if (!o.is_object()) return false;
  const auto it = o.find(key);
  if (it == o.end() || !it->is_number_integer()) return false;
  *out = it->get<int64_t>();
  return true;
}

// Names come from other players: no control characters reach the screen.
std::string Printable(std::string s) {
  // The cast matters where char is signed: the bytes of a UTF-8 letter such as é would be
  // negative, thus below 0x20, and be erased.
  s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }),
          s.end());
  return s;
}

// Rank and score are required and ranks start at 1; a missing or overlong name only leaves the row
// nameless. With an empty playerId no row is marked as the player's.
std::optional<eng::BoardRow> Row(const json& r, const std::string& playerId) {
  eng::BoardRow row;
  std::string id;
  if (!Int(r, "rank", &row.rank) || !Int(r, "score", &row.score) || row.rank < 1) return std::nullopt;
  if (!Str(r, "name", &row.name)) row.name.clear();
  row.name = Printable(row.name);
  row.me = !playerId.empty() && Str(r, "playerId", &id) && id == playerId;
  return row;
}

// A missing or null list counts as empty, but one bad row refuses the whole list. The caller must
// have checked that doc is an object.
bool Rows(const json& doc, const char* key, const std::string& playerId, std::vector<eng::BoardRow>* out) {
  const auto it = doc.find(key);
  if (it == doc.end() || it->is_null()) return true;
  if (!it->is_array() || it->size() > kMaxRows) return false;
  for (const json& r : *it) {
    auto row = Row(r, playerId);
    if (!row) return false;
    out->push_back(std::move(*row));
  }
  return true;
}

}  // namespace

std::optional<SignedIn> ParseSignIn(const std::string& body) {
  const json doc = Parse(body);
  SignedIn s;
  if (!Str(doc, "playerId", &s.playerId) || !Str(doc, "token", &s.token, kMaxToken) || s.playerId.empty() ||
      s.token.empty())
    return std::nullopt;
  if (!Str(doc, "name", &s.name)) s.name.clear();
  s.name = Printable(s.name);
  return s;
}

// At most `shown` rows: the top first; when you are below them, the top is cut short for
// you and the neighbour on each side of you.
void FitRows(std::vector<eng::BoardRow>* rows, size_t shown) {
  std::vector<eng::BoardRow>& all = *rows;
  if (all.size() > shown) {
    const auto me = std::find_if(all.begin(), all.end(), [](const eng::BoardRow& r) { return r.me; });
    const size_t m = static_cast<size_t>(me - all.begin());
    // The player is absent or already within the first rows, so a plain cut loses nothing of
    // theirs.
    if (me == all.end() || m < shown) {
      all.resize(shown);
    } else {
      const size_t from = m - 1, to = std::min(all.size(), m + 2);
      // With 13 rows, shown 10 and the player at index 11, from is 10 and to is 13: three rows for
      // the neighbourhood, which leaves 7 for the head, so indexes 0 to 6 and 10 to 12 stay. A
      // player in the last row has no neighbour below, and the head gets that place.
      const size_t head = shown > to - from ? shown - (to - from) : 0;
      std::vector<eng::BoardRow> out(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(head));
      out.insert(out.end(), all.begin() + static_cast<std::ptrdiff_t>(from), all.begin() + static_cast<std::ptrdiff_t>(to));
      all = std::move(out);
    }
  }
  // Done after the cut, since the cut itself opens gaps. Ranks 1, 2, 3, 7 mark the row of rank 7;
  // equal ranks leave no gap, and a first row marks one when it does not start at rank 1.
  for (size_t i = 0; i < all.size(); ++i) all[i].gapBefore = i == 0 ? all[i].rank > 1 : all[i].rank > all[i - 1].rank + 1;
}

std::optional<Board> ParseBoard(const std::string& body, const std::string& playerId, size_t shown) {
  const json doc = Parse(body);
  if (!doc.is_object()) return std::nullopt;
  Board b;
  Str(doc, "day", &b.day, 10);
  std::vector<eng::BoardRow> top, around;
  if (!Rows(doc, "top", playerId, &top) || !Rows(doc, "around", playerId, &around)) return std::nullopt;
  b.rows = top;
  // The two lists may overlap, so only ranks past the last one taken are added: a top of 1 to 10
  // and neighbours 9 to 13 give 1 to 13 without repeats. This relies on both lists coming in
  // rising rank.
  int64_t last = b.rows.empty() ? 0 : b.rows.back().rank;
  for (const eng::BoardRow& r : around) {
    if (r.rank <= last) continue;
    b.rows.push_back(r);
    last = r.rank;
  }
  // The player's own place when the neighbours did not come with it.
  const auto me = doc.find("me");
  int64_t rank = 0, score = 0;
  // This row has a rank and score but no name. It must be added before FitRows, which looks for
  // the me mark to keep the player in view.
  if (me != doc.end() && Int(*me, "rank", &rank) && Int(*me, "score", &score) && rank > last) {
    eng::BoardRow row;
    row.rank = rank;
    row.score = score;
    row.me = true;
    b.rows.push_back(row);
  }
  FitRows(&b.rows, shown);
  return b;
}

std::optional<std::vector<OnlineRecord::Ticket>> ParseTickets(const std::string& body) {
  const json doc = Parse(body);
  if (!doc.is_object() || !doc.contains("tickets") || !doc["tickets"].is_array() || doc["tickets"].size() > 8)
    return std::nullopt;
  std::vector<OnlineRecord::Ticket> out;
  for (const json& t : doc["tickets"]) {
    OnlineRecord::Ticket k;
    int64_t seed = 0;
    // The seed is kept in 32 unsigned bits, so 4294967295 passes and 4294967296 is refused instead
    // of being cut to 0. One unfit ticket refuses the whole answer; the members read below are
    // optional.
    if (!Str(t, "id", &k.id, 128) || k.id.empty() || !Int(t, "seed", &seed) || seed < 0 || seed > 0xffffffffLL)
      return std::nullopt;
    k.seed = static_cast<uint32_t>(seed);
    const auto daily = t.find("daily");
    k.daily = daily != t.end() && daily->is_boolean() && daily->get<bool>();
    Str(t, "day", &k.day, 10);
    Str(t, "expiresAt", &k.expiresAt, 32);
    out.push_back(std::move(k));
  }
  return out;
}

std::optional<int64_t> ParseScoreRank(const std::string& body) {
  const json doc = Parse(body);
  // Only the server's own word counts as taken: a proxy's or a portal's page is not.
  if (!doc.is_object() || doc.value("accepted", json()) != json(true)) return std::nullopt;
  // A missing or malformed rank does not undo the acceptance; it stays 0.
  int64_t rank = 0;
  const auto global = doc.find("global");
  if (global != doc.end()) Int(*global, "rank", &rank);
  return rank;
}

std::optional<Progress> ParseAchievement(const std::string& body) {
  const json doc = Parse(body);
  Progress p;
  if (!Str(doc, "id", &p.id) || !Int(doc, "steps", &p.steps)) return std::nullopt;
  // Only id and steps are required: without a total it stays 0, and unlocked needs a real JSON
  // true.
  Int(doc, "total", &p.total);
  const auto u = doc.find("unlocked");
  p.unlocked = u != doc.end() && u->is_boolean() && u->get<bool>();
  return p;
}

std::optional<std::vector<Progress>> ParseAchievements(const std::string& body) {
  const json doc = Parse(body);
  if (!doc.is_object() || !doc.contains("achievements") || !doc["achievements"].is_array() ||
      doc["achievements"].size() > kMaxRows)
    return std::nullopt;
  std::vector<Progress> out;
  for (const json& a : doc["achievements"]) {
    // Each entry is written back to text so that the parser for a single achievement applies the
    // same rules here.
    auto p = ParseAchievement(a.dump());
    if (!p) return std::nullopt;
    out.push_back(std::move(*p));
  }
  return out;
}

std::optional<std::string> ParseLinkCode(const std::string& body) {
  std::string code;
  if (!Str(Parse(body), "code", &code, 16) || code.empty()) return std::nullopt;
  return Printable(code);
}

std::string ErrorCode(const std::string& body) {
  const json doc = Parse(body);
  std::string code;
  // An error that is not an object, or a code over kMaxText bytes, gives "" as well.
  if (doc.is_object() && doc.contains("error")) Str(doc["error"], "code", &code);
  return code;
}

}  // namespace backend::answers
