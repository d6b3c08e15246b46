// The server's load benchmarks, in three parts run by bench/server/run.sh:
//   shardwick_server_bench seed DB [PLAYERS]       fill a database
//   shardwick_server_bench serve SERVER-ARGS...    a server whose verifier trusts the replay
//                                                   (submits are measured without verification)
//   shardwick_server_bench serve-httplib [--threads N] ARGS...   the same behind cpp-httplib
//   shardwick_server_bench load PORT read|submit RATE CONNECTIONS SECONDS
//   shardwick_server_bench verify SERVER-BINARY REPLAY-FILE WORKERS SECONDS
//                                                   replays played a second by a pool of workers
#include "BenchSeed.h"
#include "HttplibFront.h"
#include "LoadGenerator.h"

#include "Serve.h"
#include "common/Crypto.h"
#include "services/VerifierPool.h"
#include "common/Log.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <thread>

namespace {

// Takes the score straight out of the replay text instead of playing a run, so a submit costs only
// the server's own work. SubmitRequest writes the matching text: "b-1-2500" comes back as
// Reproduced with seed 1 and score 2500.
class TrustingVerifier : public server::ScoreVerifier {
 public:
  server::VerifyOutcome Verify(std::string_view text) override {
    unsigned long long seed = 0, score = 0;
    // sscanf needs a terminated string, which a string_view does not promise. Two 20-digit numbers
    // with their dashes take 43 characters, so 64 cut off nothing that counts.
    std::string copy(text.substr(0, 64));
    if (std::sscanf(copy.c_str(), "b-%llu-%llu", &seed, &score) != 2) return {server::VerifyOutcome::Status::Invalid, "", 0, 0, 0};
    return {server::VerifyOutcome::Status::Reproduced, "", std::int64_t(score), seed, 0};
  }
};

// Both arguments are ignored: the player is drawn at random for each request. The generator is per
// thread, so load threads share no state here.
std::string ReadRequest(int, std::int64_t) {
  static thread_local std::mt19937 random(std::random_device{}());
  serverbench::SeedPlan plan;
  // Gives 1 to plan.sessions, both ends included.
  int player = 1 + int(random() % unsigned(plan.sessions));
  return "GET /v1/boards/global?top=10&around=2 HTTP/1.1\r\nHost: bench\r\nAuthorization: Bearer " +
         serverbench::TokenOf(player) + "\r\n\r\n";
}

// Shared by all load threads, so two submits take different tickets until the count wraps in
// SubmitRequest.
std::atomic<int> nextTicket{0};

std::string SubmitRequest(int, std::int64_t) {
  static thread_local std::mt19937 random(std::random_device{}());
  serverbench::SeedPlan plan;
  // Tickets are used in order and start over at 0 after plan.tickets submits. A reused ticket
  // carries the same idempotency key again, since the key is built from its number.
  int t = nextTicket++ % plan.tickets;
  int score = int(random() % 4000);
  // The score is written twice, inside the replay where TrustingVerifier reads it and as the
  // claimed score, so the two agree.
  std::string body = "{\"ticket\":\"" + serverbench::TicketOf(t) + "\",\"replay\":\"b-1-" + std::to_string(score) +
                     "\",\"score\":" + std::to_string(score) + ",\"idempotencyKey\":\"bench-key-" + std::to_string(t) +
                     "-000000\"}";
  // The token has to be that of the ticket's owner, not of a random player. The body is built
  // first because its length goes into the header.
  return "POST /v1/scores HTTP/1.1\r\nHost: bench\r\nContent-Type: application/json\r\nAuthorization: Bearer " +
         serverbench::TokenOf(serverbench::TicketOwner(t, plan)) + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

// As many callers as workers, each sending the same run again and again for `seconds`.
int VerifyThroughput(const std::string& binary, const std::string& file, int workers, double seconds) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  // The pool takes text, so the file is encoded once, before anything is timed.
  std::string text = server::Base64UrlEncode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  server::VerifierPool pool({{binary, "verify-worker"}, workers});
  // This first run gives the score that later runs are compared with and the run length printed at
  // the end.
  server::VerifyOutcome first = pool.Verify(text);
  if (first.status != server::VerifyOutcome::Status::Reproduced) {
    std::cerr << "verify: the replay does not verify: " << first.message << "\n";
    return 1;
  }
  // Every worker started and warm before the clock runs.
  {
    std::vector<std::thread> warm;
    for (int i = 0; i < workers; ++i) warm.emplace_back([&] { pool.Verify(text); });
    for (auto& t : warm) t.join();
  }
  std::atomic<std::int64_t> played{0};
  std::atomic<bool> wrong{false};
  auto start = std::chrono::steady_clock::now();
  auto end = start + std::chrono::duration<double>(seconds);
  std::vector<std::thread> callers;
  for (int i = 0; i < workers; ++i)
    callers.emplace_back([&] {
      // The clock is read only before a run, so a run begun in time is finished and counted even
      // if it ends late. That is why the rate below divides by the measured time and not by
      // `seconds`.
      while (std::chrono::steady_clock::now() < end) {
        // Set but never cleared: one differing score from any caller makes the whole benchmark
        // return 1.
        if (pool.Verify(text).score != first.score) wrong = true;
        ++played;
      }
    });
  for (auto& t : callers) t.join();
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double perSecond = double(played) / elapsed;
  // With 4 workers and 20 replays a second in all, this prints 1000 * 4 / 20 = 200 ms each and 5
  // replays a second per worker.
  std::printf("verify: a %.0f s run, %d workers: %.1f replays/s (%.2f ms each per worker, %.1f replays/s per worker)%s\n",
              first.seconds, workers, perSecond, 1000.0 * workers / perSecond, perSecond / workers,
              wrong ? ", SOME PLAYED ANOTHER SCORE" : "");
  return wrong ? 1 : 0;
}

}  // namespace

// The first word picks the part. load and verify need their exact number of arguments, otherwise
// control falls through to the usage line and status 2.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 2 && args[0] == "seed") {
    server::Log::SetQuiet(true);
    serverbench::SeedPlan plan;
    if (args.size() >= 3) plan.players = std::stoi(args[2]);
    serverbench::Seed(args[1], plan);
    std::cout << "seeded " << plan.players << " players\n";
    return 0;
  }
  if (!args.empty() && args[0] == "serve") {
    server::Options options;
    if (auto error = server::ParseOptions({args.begin() + 1, args.end()}, options)) {
      std::cerr << *error << "\n";
      return 2;
    }
    server::Log::SetQuiet(true);
    TrustingVerifier verifier;
    return server::Serve(options, verifier, server::Limits::None());
  }
  if (!args.empty() && args[0] == "serve-httplib") {
    // serve-httplib [--threads N] SERVER-ARGS...: more threads than a server's workers may be.
    std::size_t from = 1;
    int threads = 64;
    // --threads is recognised only right after the part's name. With it the server's own arguments
    // begin at index 3, without it at 1.
    if (args.size() >= 3 && args[1] == "--threads") {
      threads = std::stoi(args[2]);
      from = 3;
    }
    server::Options options;
    if (auto error = server::ParseOptions({args.begin() + long(from), args.end()}, options)) {
      std::cerr << *error << "\n";
      return 2;
    }
    server::Log::SetQuiet(true);
    TrustingVerifier verifier;
    return serverbench::ServeHttplib(options, verifier, threads);
  }
  if (args.size() == 6 && args[0] == "load") {
    serverbench::LoadPlan plan;
    plan.port = std::stoi(args[1]);
    plan.request = args[2] == "submit" ? SubmitRequest : ReadRequest;
    plan.rate = std::stod(args[3]);
    plan.connections = std::stoi(args[4]);
    plan.seconds = std::stod(args[5]);
    // A third of the measured time, at most 3 seconds: a 6 s load warms up for 2 s, a 30 s load
    // for 3 s.
    plan.warmup = std::min(3.0, plan.seconds / 3);
    serverbench::LoadResult result = serverbench::RunLoad(plan);
    std::cout << result.Summary(args[2] + " at " + args[3] + "/s on " + args[4] + " connections") << "\n";
    // One error or dropped request is enough for status 1, so a calling script notices a rate the
    // server did not hold.
    return result.errors == 0 && result.dropped == 0 ? 0 : 1;
  }
  if (args.size() == 5 && args[0] == "verify") return VerifyThroughput(args[1], args[2], std::stoi(args[3]), std::stod(args[4]));
  std::cerr << "usage: shardwick_server_bench seed DB [PLAYERS] | serve ARGS... | load PORT read|submit RATE CONNECTIONS SECONDS\n";
  return 2;
}
