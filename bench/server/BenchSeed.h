#pragma once
// Fills a database for the benchmarks fast, in SQL on the database's side: players with their
// global bests, sessions with known tokens, and unused tickets.
#include <string>

namespace serverbench {

struct SeedPlan {
  int players = 1000000;
  int sessions = 20000;  // players 1..sessions sign in with the token "bench-token-N"
  int tickets = 60000;   // "bench-ticket-N", seed 1, owned by player 1 + N % sessions
};

void Seed(const std::string& db, const SeedPlan& plan);
std::string TokenOf(int player);
std::string TicketOf(int n);
int TicketOwner(int n, const SeedPlan& plan);

}  // namespace serverbench
