#pragma once
// The reports waiting for the server, in the order the game made them. They go one at a time,
// head first, and leave only when acknowledged, so only the head can ever have been sent: the
// ones behind it may still be folded together without a report counting twice on the server.
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/online/OnlineRecord.h"

namespace backend {

struct Outbox {
  static constexpr const char* kScores = "/v1/scores";
  static constexpr const char* kIncrement = "/v1/achievements/increment";
  static constexpr const char* kUnlock = "/v1/achievements/unlock";
  static constexpr std::size_t kMaxWaiting = 512;
  static constexpr int64_t kMaxSteps = 100000;

  enum class Added { New, Folded, Full };
  // A new report gets an idempotency key of its own. An increment joins one of the same
  // achievement still unsent, an unlock already waiting is not asked twice, and a new best
  // score replaces an older one still unsent (only a new best is ever reported).
  static Added Add(std::vector<OnlineRecord::Outgoing>& list, const std::string& path, nlohmann::json body);
};

}  // namespace backend
