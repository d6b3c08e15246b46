/*
 * Runs one client connection as a loop of asynchronous steps: wait for bytes, read a request, get
 * its answer from the router, write it, then wait again or close. Each pending handler holds a
 * shared_ptr to the connection, so it lives as long as some step is outstanding and is destroyed
 * once none is. ConnectionHost keeps weak pointers only, for counting and for closing idle
 * connections in a drain.
 */
#include "http/Connection.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/http.hpp>

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

void ConnectionHost::Add(const std::shared_ptr<Connection>& connection) {
  std::lock_guard lock(mutex);
  open.emplace(connection.get(), connection);
}

void ConnectionHost::Remove(Connection* connection) {
  std::lock_guard lock(mutex);
  open.erase(connection);
}

std::size_t ConnectionHost::OpenCount() {
  std::lock_guard lock(mutex);
  return open.size();
}

void ConnectionHost::CloseIdle() {
  // Strong references are gathered under the lock and released after it. If the last one went
  // while the lock was held, ~Connection would call Remove and lock the same mutex again.
  std::vector<std::shared_ptr<Connection>> live;
  {
    std::lock_guard lock(mutex);
    for (auto& [raw, weak] : open)
      if (auto c = weak.lock()) live.push_back(c);
  }
  for (auto& c : live) c->CloseIfIdle();
}

Connection::Connection(asio::ip::tcp::socket socket, ConnectionHost& host) : stream(std::move(socket)), host(host) {
  boost::system::error_code error;
  auto endpoint = stream.socket().remote_endpoint(error);
  peer = error ? std::string("unknown") : endpoint.address().to_string();
}

Connection::~Connection() { host.Remove(this); }

void Connection::Start() {
  host.Add(shared_from_this());
  asio::dispatch(stream.get_executor(), [self = shared_from_this()] { self->WaitForRequest(); });
}

void Connection::CloseIfIdle() {
  // Posted because the drain may run on another thread, while idle and the stream belong to the
  // connection's executor.
  asio::post(stream.get_executor(), [self = shared_from_this()] {
    if (self->idle) self->Close();
  });
}

void Connection::WaitForRequest() {
  // Bytes left over from the last read are the start of a pipelined request; waiting on the socket
  // instead could stall until the idle deadline. They are read even when a drain has begun.
  if (buffer.size() > 0) return ReadRequest();
  if (host.draining) return Close();
  idle = true;
  stream.expires_after(std::chrono::seconds(host.setup.idleSeconds));
  stream.async_read_some(buffer.prepare(4096), [self = shared_from_this()](beast::error_code error, std::size_t n) {
    self->idle = false;
    if (error) return self->Close();
    self->buffer.commit(n);
    self->ReadRequest();
  });
}

void Connection::ReadRequest() {
  // A Beast parser reads one message, so each request gets a new one.
  parser.emplace();
  RequestParser::Configure(*parser);
  // From the request's first byte: a client that trickles its request is cut off.
  stream.expires_after(std::chrono::seconds(host.setup.requestSeconds));
  http::async_read(stream, buffer, *parser,
                   [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnRead(error); });
}

void Connection::OnRead(const boost::system::error_code& error) {
  if (error) {
    if (auto refusal = RequestParser::RefusalFor(error)) return Respond(*refusal, false);
    return Close();
  }
  HttpRequest request = RequestParser::ToRequest(parser->get(), peer);
  bool keepAlive = parser->get().keep_alive();
  stream.expires_never();  // the route's own deadlines apply while it answers
  if (!host.router.IsSlow(request)) {
    // Most routes are a few short queries: answered on this thread, which saves two thread
    // hand-overs a request; the other socket threads go on meanwhile.
    HttpResponse answer = host.router.Handle(request);
    return Respond(answer, keepAlive && !host.draining);
  }
  // The worker only computes the answer; the write goes back to the stream's executor, since the
  // stream is not for use from two threads at once.
  asio::post(host.workers, [self = shared_from_this(), request = std::move(request), keepAlive] {
    HttpResponse answer = self->host.router.Handle(request);
    asio::post(self->stream.get_executor(), [self, answer = std::move(answer), keepAlive] {
      self->Respond(answer, keepAlive && !self->host.draining);
    });
  });
}

void Connection::Respond(const HttpResponse& answer, bool keepAlive) {
  // A member, because async_write refers to it until the handler runs.
  response = {};
  response.version(11);
  response.result(static_cast<http::status>(answer.status));
  response.set(http::field::content_type, answer.contentType);
  for (auto& [name, value] : answer.headers) response.set(name, value);
  response.keep_alive(keepAlive);
  response.body() = answer.body;
  response.prepare_payload();
  stream.expires_after(std::chrono::seconds(host.setup.requestSeconds));
  http::async_write(stream, response, [self = shared_from_this(), keepAlive](beast::error_code error, std::size_t) {
    if (error || !keepAlive) return self->Close();
    self->WaitForRequest();
  });
}

void Connection::Close() {
  boost::system::error_code ignored;
  stream.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  stream.close();
}

}  // namespace server
