#pragma once
// HTTP/1.1 on Boost.Beast: a few threads run the sockets, a pool of workers runs the routes
// (which may block on the database or the verifier), keep-alive with idle and per-request
// deadlines, and a drain on Stop that finishes the requests in flight.
#include "http/Router.h"

#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <memory>
#include <string>

namespace server {

struct HttpServerSetup {
  std::string host = "127.0.0.1";
  unsigned short port = 8787;
  int ioThreads = 2;
  int workers = 4;
  int requestSeconds = 10;  // a request's headers and body, from its first byte
  int idleSeconds = 60;     // a kept-alive connection waiting for its next request
};

class HttpServer {
 public:
  HttpServer(Router& router, HttpServerSetup setup);
  ~HttpServer();
  // Binds and listens; throws with the reason when the address cannot be had.
  void Listen();
  unsigned short Port() const;
  // Serves until Stop() has drained every connection.
  void Run();
  // Safe from any thread and from a signal handler's thread.
  void Stop();

 private:
  struct State;
  std::unique_ptr<State> state;
};

}  // namespace server
