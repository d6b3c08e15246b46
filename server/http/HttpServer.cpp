/*
 * Accepts connections on one io_context and hands each socket to the next context in turn, where
 * its Connection runs; slow routes go to the worker pool. Listen has to come before Run, since it
 * queues the first accept that Run then serves. Stop posts the drain to the accepting context, and
 * WaitForDrain repeats there until no connection is open or the deadline passes, then stops every
 * context so that Run can return.
 */
#include "http/HttpServer.h"

#include "common/Log.h"
#include "http/Connection.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/thread_pool.hpp>

#include <thread>

namespace server {

namespace asio = boost::asio;
using asio::ip::tcp;

struct HttpServer::State {
  State(Router& router, HttpServerSetup setup)
      : setup(std::move(setup)), host(router, workers, this->setup), contexts(MakeContexts(this->setup.ioThreads)),
        io(*contexts[0]), workers(std::max(1, this->setup.workers)), acceptor(io), drainTimer(io) {}

  // One context per socket thread: one context shared by many threads spends its time on the
  // context's own lock.
  static std::vector<std::unique_ptr<asio::io_context>> MakeContexts(int n) {
    // The hint 1 tells asio that one thread runs each context. max keeps at least one, because io
    // is bound to contexts[0].
    std::vector<std::unique_ptr<asio::io_context>> out;
    for (int i = 0; i < std::max(1, n); ++i) out.push_back(std::make_unique<asio::io_context>(1));
    return out;
  }

  void Accept() {
    // Round robin: with two contexts, sockets go to 0, 1, 0, 1. nextContext needs no lock, as
    // Accept runs in io's handlers after Listen's first call.
    auto& next = *contexts[nextContext++ % contexts.size()];
    acceptor.async_accept(next, [this](boost::system::error_code error, tcp::socket socket) {
      if (error) {
        if (!acceptor.is_open()) return;
        // Out of descriptors or similar: keep accepting once the pressure is off.
        drainTimer.expires_after(std::chrono::milliseconds(10));
        return drainTimer.async_wait([this](auto) { Accept(); });
      }
      // Over the limit the socket is closed without an answer, and accepting goes on.
      if (host.OpenCount() >= maxConnections) {
        socket.close();
      } else {
        std::make_shared<Connection>(std::move(socket), host)->Start();
      }
      Accept();
    });
  }

  void WaitForDrain(std::chrono::steady_clock::time_point deadline) {
    // Repeated each round, because a connection that was busy last time may have gone idle since.
    host.CloseIdle();
    if (host.OpenCount() == 0 || std::chrono::steady_clock::now() > deadline) {
      for (auto& c : contexts) c->stop();
      return;
    }
    drainTimer.expires_after(std::chrono::milliseconds(20));
    drainTimer.async_wait([this, deadline](auto) { WaitForDrain(deadline); });
  }

  static constexpr std::size_t maxConnections = 20000;
  // Careful: the order matters at destruction. The context's pending handlers own connections,
  // whose destructors reach the host, so the host outlives the context.
  HttpServerSetup setup;
  ConnectionHost host;
  std::vector<std::unique_ptr<asio::io_context>> contexts;
  asio::io_context& io;  // the acceptor's and the drain's
  std::size_t nextContext = 0;
  asio::thread_pool workers;
  tcp::acceptor acceptor;
  asio::steady_timer drainTimer;
  std::atomic<bool> stopping{false};
};

HttpServer::HttpServer(Router& router, HttpServerSetup setup) : state(std::make_unique<State>(router, std::move(setup))) {}

HttpServer::~HttpServer() {
  state->workers.join();
}

void HttpServer::Listen() {
  auto address = asio::ip::make_address(state->setup.host);
  tcp::endpoint endpoint(address, state->setup.port);
  state->acceptor.open(endpoint.protocol());
  state->acceptor.set_option(asio::socket_base::reuse_address(true));
  state->acceptor.bind(endpoint);
  state->acceptor.listen(asio::socket_base::max_listen_connections);
  state->Accept();
}

unsigned short HttpServer::Port() const { return state->acceptor.local_endpoint().port(); }

void HttpServer::Run() {
  std::vector<std::thread> threads;
  // Kept running while idle: connections arrive on them from the acceptor.
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
  // run() returns once a context has no work, which could be at once for the contexts other than
  // io. The guards hold them until stop().
  for (auto& c : state->contexts) guards.push_back(asio::make_work_guard(*c));
  for (std::size_t i = 1; i < state->contexts.size(); ++i)
    threads.emplace_back([this, i] { state->contexts[i]->run(); });
  // The calling thread serves contexts[0], so ioThreads counts it too.
  state->io.run();
  for (auto& t : threads) t.join();
  state->workers.join();
}

void HttpServer::Stop() {
  if (state->stopping.exchange(true)) return;
  asio::post(state->io, [this] {
    // Set before the first CloseIdle, so a connection that finishes its answer from now on closes
    // instead of waiting for another request.
    state->host.draining = true;
    boost::system::error_code ignored;
    state->acceptor.close(ignored);
    Log::Info("draining", {{"open", state->host.OpenCount()}});
    state->WaitForDrain(std::chrono::steady_clock::now() + std::chrono::seconds(15));
  });
}

}  // namespace server
