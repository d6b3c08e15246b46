#pragma once
// Reads the games server's answers. Every answer is hostile input: anything that is not the
// expected shape (wrong types, missing members, absurd sizes) reads as no answer at all.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/online/OnlineRecord.h"
#include "platform/OnlineBoards.h"

namespace backend::answers {

struct SignedIn {
  std::string playerId;
  std::string name;
  std::string token;
};
std::optional<SignedIn> ParseSignIn(const std::string& body);

struct Board {
  std::string day;
  std::vector<eng::BoardRow> rows;  // as shown: the top, then you and your neighbours
};
// playerId marks the player's own rows; at most `shown` rows, the player's own kept.
std::optional<Board> ParseBoard(const std::string& body, const std::string& playerId, size_t shown);

std::optional<std::vector<OnlineRecord::Ticket>> ParseTickets(const std::string& body);

// The accepted score's global rank (0 when the answer gives none); nullopt unless the answer
// says the score was accepted.
std::optional<int64_t> ParseScoreRank(const std::string& body);

struct Progress {
  std::string id;
  int64_t steps = 0;
  int64_t total = 0;
  bool unlocked = false;
};
std::optional<std::vector<Progress>> ParseAchievements(const std::string& body);
std::optional<Progress> ParseAchievement(const std::string& body);

std::optional<std::string> ParseLinkCode(const std::string& body);
// The error code of a refusal ("ticket_used", ...), "" when there is none.
std::string ErrorCode(const std::string& body);

}  // namespace backend::answers
