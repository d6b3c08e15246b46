/*
 * Turns an OnlineRecord into JSON text and back, and holds the checks on what may come back in.
 * ToJson writes the fields as they stand; the checking happens in FromJson, which uses the
 * validators below. A malformed secret, an outbox that is no array or text that does not parse
 * refuses the whole record, while a bad ticket, report or board row is left out on its own. Writer
 * and reader spell the key names separately, so a renamed key has to change in both.
 */
#include "backend/online/OnlineRecord.h"

#include <nlohmann/json.hpp>

namespace backend {

namespace {

using nlohmann::json;

// Applied on reading only, with sizes in bytes. A body over its limit drops that report, while the
// ticket and row lists just stop growing.
constexpr size_t kMaxBody = 64 * 1024;
constexpr size_t kMaxServer = 200;
constexpr size_t kMaxTickets = 8;
constexpr size_t kMaxRows = 32;
constexpr size_t kMaxText = 64;

bool UrlSafe(const std::string& s, size_t least, size_t most) {
  if (s.size() < least || s.size() > most) return false;
  for (const char c : s) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

json RowsJson(const std::vector<eng::BoardRow>& rows) {
  json out = json::array();
  for (const auto& r : rows) {
    out.push_back({{"rank", r.rank}, {"name", r.name}, {"score", r.score}, {"me", r.me}, {"gap", r.gapBefore}});
  }
  return out;
}

// A missing or non-array board reads as an empty one. Skipped rows do not count towards the limit.
std::vector<eng::BoardRow> RowsFrom(const json& rows) {
  std::vector<eng::BoardRow> out;
  if (!rows.is_array()) return out;
  for (const json& r : rows) {
    if (out.size() >= kMaxRows) break;
    if (!r.is_object() || !r.value("rank", json()).is_number_integer() || !r.value("score", json()).is_number_integer())
      continue;
    eng::BoardRow row;
    row.rank = r["rank"].get<int64_t>();
    row.score = r["score"].get<int64_t>();
    // As the server's answers are held to: a place is counted from 1.
    if (row.rank < 1) continue;
    const json name = r.value("name", json());
    row.name = name.is_string() ? name.get<std::string>().substr(0, kMaxText) : "";
    row.me = r.value("me", json()).is_boolean() && r["me"].get<bool>();
    row.gapBefore = r.value("gap", json()).is_boolean() && r["gap"].get<bool>();
    out.push_back(std::move(row));
  }
  return out;
}

// A value of the wrong type reads like a missing one, as "". The doc must be an object, because
// value() throws on anything else.
std::string Text(const json& doc, const char* key) {
  const json v = doc.value(key, json());
  return v.is_string() ? v.get<std::string>() : "";
}

}  // namespace

bool OnlineRecord::ValidKey(const std::string& key) { return UrlSafe(key, 16, 64); }

bool OnlineRecord::ValidSecret(const std::string& s) { return UrlSafe(s, 43, 128); }

bool OnlineRecord::ValidServer(const std::string& url) {
  if (url.size() > kMaxServer) return false;
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
  for (const char c : url) {
    if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f) return false;
    // A password in the address would be logged and stored with it; a query or fragment would
    // be glued to every path.
    if (c == '@' || c == '?' || c == '#') return false;
  }
  return true;
}

// Matches whole paths, so a new kind of report must be added here or it is dropped from the outbox
// at the next load.
bool OnlineRecord::SendablePath(const std::string& path) {
  return path == "/v1/scores" || path == "/v1/achievements/increment" || path == "/v1/achievements/unlock";
}

std::string OnlineRecord::ToJson() const {
  json tickets = json::array();
  for (const Ticket& t : this->tickets) {
    tickets.push_back({{"id", t.id}, {"seed", t.seed}, {"daily", t.daily}, {"day", t.day}, {"expiresAt", t.expiresAt}});
  }
  json outbox = json::array();
  for (const Outgoing& o : this->outbox) outbox.push_back({{"key", o.key}, {"path", o.path}, {"body", o.body}});
  const json doc = {{"server", server},       {"deviceSecret", deviceSecret}, {"playerId", playerId},
                    {"name", name},           {"tickets", tickets},           {"outbox", outbox},
                    {"global", RowsJson(global)}, {"daily", RowsJson(daily)}, {"day", day},
                    {"lastSync", lastSync}};
  // Invalid UTF-8 is replaced instead of throwing. Such bytes can come from FromJson itself, whose
  // substr cuts count bytes and may split a character in a name.
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<OnlineRecord> OnlineRecord::FromJson(const std::string& text, int* dropped) {
  int scratch = 0;
  // Gives the counting below somewhere to write when the caller passes no pointer.
  if (dropped == nullptr) dropped = &scratch;
  *dropped = 0;
  bool tooDeep = false;
  // Stops keeping values once nesting passes 8. The flag is needed because a cut-short document
  // could still look like an object. Report bodies are strings here, so their own nesting does not
  // count.
  const auto limit = [&tooDeep](int depth, json::parse_event_t, json&) {
    if (depth > 8) tooDeep = true;
    return !tooDeep;
  };
  const json doc = json::parse(text, limit, false);
  if (tooDeep || !doc.is_object()) return std::nullopt;
  OnlineRecord r;
  r.server = Text(doc, "server");
  // A bad address costs only the setting; identity and outbox survive.
  if (!r.server.empty() && !ValidServer(r.server)) r.server.clear();
  r.deviceSecret = Text(doc, "deviceSecret");
  // A damaged secret would sign in as somebody new: the file is not a good one.
  if (!r.deviceSecret.empty() && !ValidSecret(r.deviceSecret)) return std::nullopt;
  r.playerId = Text(doc, "playerId").substr(0, kMaxText);
  r.name = Text(doc, "name").substr(0, kMaxText);
  r.day = Text(doc, "day").substr(0, 10);
  r.lastSync = Text(doc, "lastSync").substr(0, 32);
  for (const json& t : doc.value("tickets", json::array())) {
    if (r.tickets.size() >= kMaxTickets) break;
    // A seed cut down to 32 bits would play another run than the server's ticket.
    if (!t.is_object() || !t.value("id", json()).is_string() || !t.value("seed", json()).is_number_unsigned() ||
        t["seed"].get<uint64_t>() > 0xffffffffULL) {
      // A seed of 4294967295 is kept, but 4294967296 would be cut to 0 and ends here, as do
      // negative and fractional seeds.
      ++*dropped;
      continue;
    }
    Ticket k;
    k.id = t["id"].get<std::string>().substr(0, 128);
    k.seed = static_cast<uint32_t>(t["seed"].get<uint64_t>());
    k.daily = t.value("daily", json()).is_boolean() && t["daily"].get<bool>();
    k.day = Text(t, "day").substr(0, 10);
    k.expiresAt = Text(t, "expiresAt").substr(0, 32);
    r.tickets.push_back(std::move(k));
  }
  const json outbox = doc.value("outbox", json::array());
  // Reading this as an empty outbox would silently lose waiting reports. A missing key is fine and
  // means none.
  if (!outbox.is_array()) return std::nullopt;
  for (const json& o : outbox) {
    Outgoing g;
    if (o.is_object()) {
      g.key = Text(o, "key");
      g.path = Text(o, "path");
      g.body = Text(o, "body");
    }
    // An entry that is not an object still has an empty key and fails here too. Those that pass
    // keep their stored order, with no limit on their number.
    if (!ValidKey(g.key) || !SendablePath(g.path) || g.body.size() > kMaxBody || !json::accept(g.body)) {
      ++*dropped;
      continue;
    }
    r.outbox.push_back(std::move(g));
  }
  r.global = RowsFrom(doc.value("global", json()));
  r.daily = RowsFrom(doc.value("daily", json()));
  return r;
}

}  // namespace backend
