/*
 * Sends HTTP requests to a local port at a planned rate and gathers their latencies. RunLoad
 * shares the clients out among one io_context per thread; each client holds one connection and
 * repeats wait, send and read until the end time. Send times follow a schedule, not the previous
 * answer, but a client has only one request outstanding, so a slow answer delays its next sends.
 * Clients count privately and merge into the shared result as they finish.
 */
#include "LoadGenerator.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

namespace serverbench {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using Clock = std::chrono::steady_clock;

// Nearest rank, on latencies already sorted: p50 of 5 samples gives ceil(2.5) - 1 = 2, the third.
// The clamp keeps p = 0 from indexing below the first.
double LoadResult::Percentile(double p) const {
  if (latencyMs.empty()) return 0;
  double rank = std::ceil(p / 100.0 * double(latencyMs.size())) - 1;
  return latencyMs[std::size_t(std::clamp(rank, 0.0, double(latencyMs.size() - 1)))];
}

std::string LoadResult::Summary(const std::string& name) const {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(2);
  out << name << ": " << double(ok) / seconds << " ok/s over " << seconds << " s, " << errors << " errors, "
      << dropped << " unanswered; latency ms p50 " << Percentile(50) << " p90 " << Percentile(90) << " p99 "
      << Percentile(99) << " p99.9 " << Percentile(99.9) << " max " << (latencyMs.empty() ? 0 : latencyMs.back());
  return out.str();
}

namespace {

// The times are set before any thread starts and only read afterwards; the mutex guards the
// result.
struct Shared {
  const LoadPlan& plan;
  Clock::time_point start, measureFrom, end;
  std::mutex mutex;
  LoadResult result;
};

// Pending handlers hold the shared_ptr that keeps a client alive, so it goes away once it finishes
// and starts nothing new. One thread runs its io_context, so its own fields need no lock.
class Client : public std::enable_shared_from_this<Client> {
 public:
  Client(asio::io_context& io, Shared& shared, int id, Clock::duration interval, Clock::duration phase)
      : stream(io), timer(io), shared(shared), id(id), interval(interval), next(shared.start + phase) {}

  void Start() {
    auto self = shared_from_this();
    stream.async_connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), shared.plan.port),
                         [self](beast::error_code error) {
                           if (error) return self->Finish(false);
                           self->Wait();
                         });
  }

 private:
  void Wait() {
    if (next >= shared.end) return Finish(true);
    // A time already past fires at once, so a late client sends back to back until it has caught
    // up.
    timer.expires_at(next);
    timer.async_wait([self = shared_from_this()](beast::error_code) { self->Send(); });
  }

  void Send() {
    intended = next;
    // Stepped from the schedule, not from now, so a delay never lowers the planned rate for good.
    next += interval;
    text = shared.plan.request(id, n++);
    ++sent;
    // One limit spans both the write and the read; passing it ends this client as unanswered.
    stream.expires_after(std::chrono::seconds(30));
    asio::async_write(stream, asio::buffer(text), [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return self->Finish(false);
      // The read needs an empty message, while the buffer is kept because it may hold bytes beyond
      // the last response.
      self->response = {};
      http::async_read(self->stream, self->buffer, self->response, [self](beast::error_code e, std::size_t) { self->Done(e); });
    });
  }

  void Done(beast::error_code error) {
    if (error) return Finish(false);
    auto now = Clock::now();
    // Warm-up requests add to sent but not to ok, errors or the latencies.
    if (intended >= shared.measureFrom) {
      (response.result_int() < 400 ? ok : errors)++;
      // From the intended start: a late send counts its wait.
      latencies.push_back(std::chrono::duration<double, std::milli>(now - intended).count());
    }
    Wait();
  }

  void Finish(bool clean) {
    std::lock_guard lock(shared.mutex);
    shared.result.sent += sent;
    shared.result.ok += ok;
    shared.result.errors += errors;
    // Counts connections lost, at most one per client, since none reconnects.
    if (!clean) ++shared.result.dropped;
    shared.result.latencyMs.insert(shared.result.latencyMs.end(), latencies.begin(), latencies.end());
  }

  beast::tcp_stream stream;
  asio::steady_timer timer;
  Shared& shared;
  int id;
  Clock::duration interval;
  Clock::time_point next, intended;
  std::int64_t n = 0, sent = 0, ok = 0, errors = 0;
  std::string text;
  beast::flat_buffer buffer;
  http::response<http::string_body> response;
  std::vector<double> latencies;
};

}  // namespace

LoadResult RunLoad(const LoadPlan& plan) {
  Shared shared{plan, {}, {}, {}, {}, {}};
  shared.start = Clock::now() + std::chrono::milliseconds(500);  // time to connect everyone
  shared.measureFrom = shared.start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(plan.warmup));
  shared.end = shared.measureFrom + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(plan.seconds));
  // Each connection carries an equal share: 200 connections at 100 requests a second send every 2
  // s each, with phases 10 ms apart.
  auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(plan.connections / plan.rate));
  std::vector<std::unique_ptr<asio::io_context>> contexts;
  for (int t = 0; t < plan.threads; ++t) contexts.push_back(std::make_unique<asio::io_context>());
  for (int c = 0; c < plan.connections; ++c) {
    // Spread over one interval so the arrivals are even, not in bursts.
    auto phase = interval * c / plan.connections;
    std::make_shared<Client>(*contexts[c % plan.threads], shared, c, interval, phase)->Start();
  }
  std::vector<std::thread> threads;
  // Clients were started first because run() returns as soon as its context has no work, which is
  // also how the threads end.
  for (auto& io : contexts) threads.emplace_back([&io] { io->run(); });
  for (auto& t : threads) t.join();
  shared.result.seconds = plan.seconds;
  std::sort(shared.result.latencyMs.begin(), shared.result.latencyMs.end());
  return shared.result;
}

}  // namespace serverbench
