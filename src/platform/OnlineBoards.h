#pragma once
// What an online games service knows of the shared boards and of its own connection, for the
// game to show beside its local history. A service with no server gives none of it.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct BoardRow {
  int64_t rank = 0;  // 1-based
  std::string name;
  int64_t score = 0;
  bool me = false;
  bool gapBefore = false;  // rows were left out above this one
};

struct OnlineBoards {
  enum class Status { Off, Offline, SigningIn, Online };
  Status status = Status::Off;
  std::string playerId;
  std::string name;
  int waiting = 0;           // reports kept until the server acknowledges them
  std::string lastSync;      // UTC time of the last good answer, "" before any
  std::vector<BoardRow> global;  // as the leaderboard screen shows it
  std::vector<BoardRow> daily;
  std::string day;           // the daily board's day, "" when unknown
  int64_t lastRunRank = 0;   // the last ranked run's global rank, 0 when none
  int rankedRuns = 0;        // scores the server has ranked since launch: a new one counts up
  bool lastRunUnranked = false;  // the last run had no ticket: it stays local
  int ticketsKept = 0;
  bool dailyReady = false;   // today's challenge can be played ranked (its ticket is kept)
  bool dailyChosen = false;  // the next run is today's challenge
  bool lastRunDaily = false;  // the last ranked run was today's challenge
  std::string linkCode;  // shown once: memory only, "" until asked for

  static const char* StatusName(Status s) {
    switch (s) {
      case Status::Offline:
        return "offline";
      case Status::SigningIn:
        return "signing-in";
      case Status::Online:
        return "online";
      case Status::Off:
        break;
    }
    return "off";
  }
};

}  // namespace eng
