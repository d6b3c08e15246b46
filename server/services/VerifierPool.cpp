/*
 * Plays replays in child processes and talks to them in lines over a socket pair: replay text out,
 * one JSON object back. Verify borrows a worker, starts its process if it has none, exchanges one
 * line under a deadline and gives the worker back, stopped or not. RunWorker is the other end of
 * that conversation and runs inside the child. The mutex guards only the idle list; a borrowed
 * worker belongs to one thread until it is returned.
 */
#include "services/VerifierPool.h"

#include "common/Log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace server {

namespace {

// Indexed by the value of VerifyOutcome::Status, for writing in RunWorker and for reading in
// Verify, so the order here must follow the enum's.
constexpr const char* statusNames[] = {"reproduced", "invalid", "mismatch", "unavailable"};

bool ReplayAlphabet(std::string_view text) {
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(std::size_t(n));
  }
  return true;
}

// Clamped at zero because poll takes a negative timeout as no timeout: a deadline already passed
// must not become an endless wait.
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return int(std::max<std::int64_t>(0, left.count()));
}

VerifyOutcome Unavailable(const std::string& why) { return {VerifyOutcome::Status::Unavailable, why, 0, 0, 0}; }

}  // namespace

extern "C" char** environ;

// No process is started yet; each starts when first borrowed. The idle list points into the
// vector, which must therefore never be resized. A size of zero or less still gives one worker, or
// Take would wait forever.
VerifierPool::VerifierPool(Setup setup) : setup(std::move(setup)), workers(std::size_t(std::max(1, this->setup.size))) {
  for (Worker& w : workers) idle.push_back(&w);
}

VerifierPool::~VerifierPool() {
  for (Worker& w : workers) Stop(w, false);
}

bool VerifierPool::Start(Worker& worker) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // One socket end serves as both stdin and stdout. The copies made by dup2 lose the close-on-exec
  // flag, so they survive into the program while the original does not.
  posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  // The server's own sockets (the listener above all) stay out of the worker.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::vector<char*> argv;
  for (std::string& part : setup.command) argv.push_back(part.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // There is no PATH search here, so the command's first part must be a path to the program.
  int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  if (error != 0) {
    ::close(ends[0]);
    Log::Error("verifier_start_failed", {{"reason", std::string(std::strerror(error))}});
    return false;
  }
  worker = {pid, ends[0], ""};
  // A worker says it is ready once it can play: one that cannot is not sent a replay.
  std::string line;
  if (ReadLine(worker, line, std::chrono::steady_clock::now() + std::chrono::seconds(10)) != Exchange::Answered ||
      line != "ready") {
    Log::Error("verifier_start_failed", {{"reason", "the worker did not start"}});
    Stop(worker, true);
    return false;
  }
  return true;
}

// Closing the socket ends the worker's input. It then has about a second, 100 checks 10 ms apart,
// before it is killed. Waiting for it also reaps it, so no zombie stays behind, and the reset pid
// tells Verify to start a new process.
void VerifierPool::Stop(Worker& worker, bool kill) {
  if (worker.pid <= 0) return;
  ::close(worker.socket);
  if (kill) ::kill(worker.pid, SIGKILL);
  // Without its input a worker ends at once; one that does not is killed.
  for (int i = 0; i < 100; ++i) {
    // Zero means the process is still running; its pid or an error both mean there is nothing left
    // to wait for.
    if (::waitpid(worker.pid, nullptr, WNOHANG) != 0) return void(worker = {});
    ::usleep(10000);
  }
  ::kill(worker.pid, SIGKILL);
  ::waitpid(worker.pid, nullptr, 0);
  worker = {};
}

VerifierPool::Exchange VerifierPool::ReadLine(Worker& worker, std::string& line,
                                              std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    auto end = worker.pending.find('\n');
    if (end != std::string::npos) {
      line = worker.pending.substr(0, end);
      worker.pending.erase(0, end + 1);
      return Exchange::Answered;
    }
    // Checked only while no newline has come, so a worker that writes without end cannot fill the
    // server's memory.
    if (worker.pending.size() > maxText) return Exchange::Died;
    pollfd p{worker.socket, POLLIN, 0};
    int ready = ::poll(&p, 1, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return Exchange::TimedOut;
    char chunk[4096];
    ssize_t n = ::recv(worker.socket, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Exchange::Died;
    worker.pending.append(chunk, std::size_t(n));
  }
}

bool VerifierPool::SendAll(Worker& worker, const std::string& data, std::chrono::steady_clock::time_point deadline) {
  std::string_view left = data;
  while (!left.empty()) {
    pollfd p{worker.socket, POLLOUT, 0};
    int ready = ::poll(&p, 1, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    // Without MSG_NOSIGNAL, writing to a dead worker would raise SIGPIPE in the server; without
    // MSG_DONTWAIT, a long text could block past the deadline.
    ssize_t n = ::send(worker.socket, left.data(), left.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    left.remove_prefix(std::size_t(n));
  }
  return true;
}

VerifierPool::Worker* VerifierPool::Take() {
  std::unique_lock lock(mutex);
  // Waits without a time limit until another thread gives a worker back.
  freed.wait(lock, [this] { return !idle.empty(); });
  Worker* worker = idle.back();
  idle.pop_back();
  return worker;
}

void VerifierPool::Give(Worker* worker) {
  {
    std::lock_guard lock(mutex);
    idle.push_back(worker);
  }
  freed.notify_one();
}

VerifyOutcome VerifierPool::Verify(std::string_view replayText) {
  // Checked here so that the line protocol can never be broken by what a client sends.
  if (replayText.empty() || replayText.size() > maxText || !ReplayAlphabet(replayText))
    return {VerifyOutcome::Status::Invalid, "the replay is not valid text", 0, 0, 0};
  Worker* worker = Take();
  // Gives the worker back on every way out, exceptions included.
  struct Back { VerifierPool& pool; Worker* worker; ~Back() { pool.Give(worker); } } back{*this, worker};
  std::string line;
  // A worker can die of something that is not the replay's doing (the OOM killer, an operator):
  // a death is tried once more on a fresh worker before the replay is blamed and its ticket spent.
  for (int attempt = 0;; ++attempt) {
    if (worker->pid <= 0 && !Start(*worker)) return Unavailable("the replay verifier could not be started");
    // Each attempt gets a fresh deadline, shared by sending and reading; the time to start a
    // process is not part of it.
    auto deadline = std::chrono::steady_clock::now() + setup.deadline;
    Exchange exchange = SendAll(*worker, std::string(replayText) + "\n", deadline) ? ReadLine(*worker, line, deadline)
                                                                                  : Exchange::Died;
    if (exchange == Exchange::Answered) break;
    const char* what = exchange == Exchange::TimedOut ? "timed_out" : "died";
    Log::Error("verifier_replaced", {{"reason", what}, {"replayBytes", replayText.size()}});
    Stop(*worker, true);
    // Only a first death is retried. A timeout is final, since another try could hold the worker
    // for a whole deadline more.
    if (exchange == Exchange::Died && attempt == 0) continue;
    // Deterministic from here: the same replay would do the same again, so it is refused.
    return {VerifyOutcome::Status::Invalid,
            exchange == Exchange::TimedOut ? "the replay takes too long to play back" : "the replay does not play back",
            0, 0, 0};
  }
  // With exceptions off, bad JSON gives a discarded value, which is not an object and so fails the
  // next check.
  auto answer = nlohmann::json::parse(line, nullptr, false);
  if (!answer.is_object() || !answer.contains("status") || !answer["status"].is_string()) {
    Log::Error("verifier_replaced", {{"reason", "garbled"}});
    Stop(*worker, true);
    return Unavailable("the replay verifier answered nonsense");
  }
  // Starts as unavailable, so a status name that matches none of the four never counts as
  // reproduced.
  VerifyOutcome outcome = Unavailable("the replay verifier answered nonsense");
  std::string status = answer["status"];
  for (int i = 0; i < 4; ++i)
    if (status == statusNames[i]) outcome.status = VerifyOutcome::Status(i);
  outcome.message = answer.value("message", "");
  outcome.score = answer.value("score", std::int64_t(0));
  outcome.seed = answer.value("seed", std::uint64_t(0));
  outcome.seconds = answer.value("seconds", 0.0);
  return outcome;
}

// Returns 0 when the input closes or an answer cannot be written, and 1 when the ready line cannot
// be written or a line outgrows maxText.
int VerifierPool::RunWorker(ScoreVerifier& verifier, int in, int out) {
  if (!WriteAll(out, "ready\n")) return 1;
  std::string buffer;
  for (;;) {
    auto end = buffer.find('\n');
    if (end == std::string::npos) {
      if (buffer.size() > maxText) return 1;
      char chunk[65536];
      ssize_t n = ::read(in, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return 0;
      buffer.append(chunk, std::size_t(n));
      continue;
    }
    std::string text = buffer.substr(0, end);
    buffer.erase(0, end + 1);
    VerifyOutcome o = verifier.Verify(text);
    nlohmann::json answer = {{"status", statusNames[int(o.status)]}, {"message", o.message},
                             {"score", o.score},    {"seed", o.seed},  {"seconds", o.seconds}};
    // Newlines inside the message are escaped by dump, which keeps the answer to one line; bytes
    // that are not UTF-8 are replaced instead of throwing.
    if (!WriteAll(out, answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n")) return 0;
  }
}

}  // namespace server
