/*
 * Runs the server or a single admin command and returns the process's exit status: 0 when done, 1
 * for a failure while running, 2 for an unusable admin command. Serve blocks the stop signals,
 * opens the store, builds the router and HTTP server on it and then stays in Run. A separate
 * thread waits for a signal and calls Stop, which lets Run return. RunAdmin checks its words
 * before it opens a store.
 */
#include "Serve.h"

#include "common/Log.h"
#include "common/Time.h"
#include "http/HttpServer.h"
#include "store/redis/RedisRateLimiter.h"
#include "store/sqlite/SqliteBackup.h"

#include <csignal>
#include <iostream>
#include <sys/resource.h>
#include <thread>

namespace server {

// 2,000 kept-alive clients need more descriptors than the usual soft limit of 1,024.
static void RaiseDescriptorLimit() {
  rlimit limit{};
  // A process may raise its soft limit up to the hard one without privileges. If this fails, the
  // server still starts with the limit it had.
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// hardware_concurrency may return 0 when the count is unknown; that becomes one core.
static int Cores() { return int(std::max(1u, std::thread::hardware_concurrency())); }
// Without --workers, 8 cores give 16 workers and 24 cores give 32, the cap.
static int Workers(const Options& options) { return options.workers > 0 ? options.workers : std::min(Cores() * 2, 32); }
// 16 workers on 8 cores give 8 slots, 2 workers on 8 cores give 2.
int VerifySlots(const Options& options) { return std::max(1, std::min(Workers(options), Cores())); }

int Serve(const Options& options, ScoreVerifier& verifier, const Limits& limits) {
  // Blocked before any thread starts, so only the waiting thread below ever takes them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the client has closed then fails with an error instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);
  RaiseDescriptorLimit();

  std::unique_ptr<Store> store;
  try {
    store = OpenStore(options.db, options.redis);
  } catch (const std::exception& e) {
    Log::Error("store_open_failed", {{"reason", e.what()}});
    return 1;
  }
  int cores = Cores();
  int workers = Workers(options);
  std::optional<std::filesystem::path> web;
  if (!options.web.empty()) web = options.web;
  // Several instances on one Redis share their rate limits there.
  std::unique_ptr<RedisRateLimiter> sharedLimits;
  if (!options.redis.empty()) sharedLimits = std::make_unique<RedisRateLimiter>(options.redis);
  // Declared after the store and the shared limits it points to, so it is destroyed before them.
  // Without Redis the last pointer is null.
  Router router({*store, verifier, NowMs, limits, VerifySlots(options), web, sharedLimits.get()});
  // The socket threads answer the short routes themselves; the workers take the submits.
  HttpServer http(router, {options.host, options.port, workers, std::max(2, std::min(workers, cores)), 10, 60});
  try {
    // Listening is separate from Run so that an address that cannot be bound is reported and ends
    // with status 1.
    http.Listen();
  } catch (const std::exception& e) {
    Log::Error("listen_failed", {{"address", options.host + ":" + std::to_string(options.port)}, {"reason", e.what()}});
    return 1;
  }
  // The port is asked of the server because --listen may have given 0. Only the part of the
  // database address before the first colon is logged, which keeps a password in it out of the
  // log.
  Log::Info("listening", {{"address", options.host}, {"port", http.Port()}, {"workers", workers},
                          {"store", options.db.substr(0, options.db.find(':'))}});
  // The signal set is copied into the detached thread, while `http` is shared by reference so that
  // Stop reaches the server that Run is serving.
  std::thread([&http, stopSignals] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    Log::Info("stopping", {{"signal", signal}});
    http.Stop();
  }).detach();
  http.Run();
  Log::Info("stopped");
  return 0;
}

int RunAdmin(const Options& options) {
  const auto& args = options.adminArgs;
  // Needs at least one word, which ParseOptions ensures for admin.
  const std::string& command = args[0];
  auto usage = [](const std::string& text) {
    std::cerr << "shardwick-server: " << text << "\n";
    return 2;
  };
  bool wantsId = command == "remove-scores" || command == "ban" || command == "unban" || command == "delete-player";
  if (wantsId && args.size() != 2) return usage(command + " wants one player id");
  if (command == "backup") {
    if (args.size() != 2) return usage("backup wants a target file");
    if (options.db.rfind("sqlite:", 0) != 0) return usage("backup is for SQLite; back PostgreSQL up with pg_dump");
    try {
      // Drops the 7 characters of "sqlite:" to leave the path.
      SqliteBackup(options.db.substr(7), args[1]);
    } catch (const std::exception& e) {
      std::cerr << "shardwick-server: " << e.what() << "\n";
      return 1;
    }
    std::cout << "backed up to " << args[1] << "\n";
    return 0;
  }
  if (!wantsId && command != "rebuild-ranks") return usage("unknown admin command '" + command + "'");
  std::unique_ptr<Store> store;
  try {
    store = OpenStore(options.db, options.redis);
  } catch (const std::exception& e) {
    std::cerr << "shardwick-server: " << e.what() << "\n";
    return 1;
  }
  // Stays true for rebuild-ranks, which names no player, so the message below reads args[1] only
  // when there is one.
  bool found = true;
  try {
    // A player without scores to remove is still found: when RemoveScores gives false, FindPlayer
    // decides.
    if (command == "remove-scores") found = store->RemoveScores(args[1]) || store->FindPlayer(args[1]).has_value();
    else if (command == "ban") found = store->SetBanned(args[1], true);
    else if (command == "unban") found = store->SetBanned(args[1], false);
    else if (command == "delete-player") found = store->DeletePlayer(args[1]);
    else store->RebuildRanks();
  } catch (const std::exception& e) {
    // A store gone away mid-command: the operator gets the reason, not an abort.
    std::cerr << "shardwick-server: " << e.what() << "\n";
    return 1;
  }
  if (!found) {
    std::cerr << "shardwick-server: no player '" << args[1] << "'\n";
    return 1;
  }
  Log::Info("admin", {{"command", command}, {"player", args.size() > 1 ? args[1] : ""}});
  std::cout << command << ": done\n";
  return 0;
}

}  // namespace server
