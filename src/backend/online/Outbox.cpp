/*
 * Decides what becomes of a report handed over by the game: merged into a waiting one, dropped as
 * a repeat, or queued under a key of its own. Folding comes first, then the clearing of outdated
 * scores, and only then the check for room, so a full list still takes what folds or replaces.
 * Bodies are kept as JSON text and parsed again for each comparison.
 */
#include "backend/online/Outbox.h"

#include <algorithm>

#include "backend/online/RandomToken.h"

namespace backend {

namespace {

using nlohmann::json;
using List = std::vector<OnlineRecord::Outgoing>;

constexpr std::size_t kKeyBytes = 16;  // 22 characters

bool SameAchievement(const OnlineRecord::Outgoing& o, const json& body, json* queued) {
  *queued = json::parse(o.body, nullptr, false);
  return queued->is_object() && queued->value("id", "") == body.value("id", "");
}

bool Daily(const json& body) {
  if (!body.is_object()) return false;
  const auto it = body.find("daily");
  return it != body.end() && it->is_boolean() && it->get<bool>();
}

bool DailyScore(const OnlineRecord::Outgoing& o) { return Daily(json::parse(o.body, nullptr, false)); }

// Searches from the newest entry back to firstUnsent. A sum past kMaxSteps is not folded: 99990
// waiting and 20 more make 100010, so Add queues the 20 separately.
bool FoldIncrement(List& list, std::size_t firstUnsent, const json& body) {
  for (std::size_t i = list.size(); i-- > firstUnsent;) {
    OnlineRecord::Outgoing& o = list[i];
    json queued;
    if (o.path != Outbox::kIncrement || !SameAchievement(o, body, &queued)) continue;
    const int64_t sum = queued.value("steps", int64_t{0}) + body.value("steps", int64_t{0});
    if (sum > Outbox::kMaxSteps) return false;
    queued["steps"] = sum;
    o.body = queued.dump();
    return true;
  }
  return false;
}

}  // namespace

Outbox::Added Outbox::Add(List& list, const std::string& path, json body) {
  // The head may already have been sent, so it is neither folded into nor erased.
  const std::size_t firstUnsent = list.empty() ? 0 : 1;
  if (path == kIncrement && FoldIncrement(list, firstUnsent, body)) return Added::Folded;
  if (path == kUnlock) {
    json queued;
    // Unlike an increment, a repeated unlock adds nothing, so the head counts as a match too.
    for (const auto& o : list) {
      if (o.path == kUnlock && SameAchievement(o, body, &queued)) return Added::Folded;
    }
  }
  // A new best makes an unsent older one moot; today's challenge has a board of its own, on
  // which a run counts whatever the best, so those are never dropped, nor do they drop others.
  if (path == kScores && !Daily(body)) {
    list.erase(std::remove_if(list.begin() + static_cast<std::ptrdiff_t>(firstUnsent), list.end(),
                              [](const auto& o) { return o.path == kScores && !DailyScore(o); }),
               list.end());
  }
  if (list.size() >= kMaxWaiting) return Added::Full;
  OnlineRecord::Outgoing o;
  o.key = RandomToken::Make(kKeyBytes);
  o.path = path;
  // The key is part of the stored body, so sending an entry again repeats the same key.
  body[path == kScores ? "idempotencyKey" : "clientId"] = o.key;
  o.body = body.dump();
  list.push_back(std::move(o));
  return Added::New;
}

}  // namespace backend
