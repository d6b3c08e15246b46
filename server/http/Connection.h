#pragma once
// One client connection: waits for a request (idle deadline), reads it within the request
// deadline, has a worker answer it, writes the answer, and keeps the connection for the next.
#include "http/HttpServer.h"
#include "http/RequestParser.h"

#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>

#include <mutex>
#include <unordered_map>

namespace server {

class Connection;

// What the connections share with their server.
struct ConnectionHost {
  ConnectionHost(Router& router, boost::asio::thread_pool& workers, const HttpServerSetup& setup)
      : router(router), workers(workers), setup(setup) {}
  Router& router;
  boost::asio::thread_pool& workers;
  const HttpServerSetup& setup;
  std::atomic<bool> draining{false};
  std::mutex mutex;
  std::unordered_map<Connection*, std::weak_ptr<Connection>> open;

  void Add(const std::shared_ptr<Connection>& connection);
  void Remove(Connection* connection);
  std::size_t OpenCount();
  // A drain ends every connection that is between requests.
  void CloseIdle();
};

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(boost::asio::ip::tcp::socket socket, ConnectionHost& host);
  ~Connection();
  void Start();
  void CloseIfIdle();

 private:
  void WaitForRequest();
  void ReadRequest();
  void OnRead(const boost::system::error_code& error);
  void Respond(const HttpResponse& answer, bool keepAlive);
  void Close();

  boost::beast::tcp_stream stream;
  ConnectionHost& host;
  boost::beast::flat_buffer buffer;
  std::optional<RequestParser::Parser> parser;
  boost::beast::http::response<boost::beast::http::string_body> response;
  std::string peer;
  bool idle = false;
};

}  // namespace server
