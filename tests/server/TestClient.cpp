/*
 * Gives the tests two ways to talk to a server on 127.0.0.1. TestClient sends well-formed HTTP
 * requests over one kept connection, opened by the first Send and reused until an answer or an
 * error ends it. RawExchange works below HTTP on a socket of its own, for bytes that no proper
 * client would send. Neither throws when the server drops the connection: the first returns a
 * Reply with status 0, the second whatever bytes had arrived.
 */
#include "TestClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace servertest {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

struct TestClient::Impl {
  int port;
  asio::io_context io;
  // Empty means not connected. Send fills it when needed and resets it after an error or when the
  // server will not keep the connection alive.
  std::optional<beast::tcp_stream> stream;
  beast::flat_buffer buffer;
};

TestClient::TestClient(int port) : impl(std::make_unique<Impl>()) { impl->port = port; }
TestClient::~TestClient() = default;

Reply TestClient::Send(const std::string& method, const std::string& target, const std::string& body,
                       const std::string& token, const std::map<std::string, std::string>& extra) {
  // A failure on a fresh connection also gets the second try; when both fail, the default Reply
  // with status 0 is returned.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      if (!impl->stream) {
        impl->stream.emplace(impl->io);
        impl->stream->connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), impl->port));
        // Bytes left over from a previous connection would otherwise be read as the start of the
        // next answer.
        impl->buffer.clear();
      }
      http::request<http::string_body> request{http::string_to_verb(method), target, 11};
      request.set(http::field::host, "127.0.0.1");
      if (!token.empty()) request.set(http::field::authorization, "Bearer " + token);
      for (auto& [k, v] : extra) request.set(k, v);
      if (!body.empty()) request.set(http::field::content_type, "application/json");
      request.body() = body;
      // Sets the length header from the body, so it must come after the body is assigned.
      request.prepare_payload();
      impl->stream->expires_after(std::chrono::seconds(30));
      http::write(*impl->stream, request);
      http::response<http::string_body> response;
      http::read(*impl->stream, impl->buffer, response);
      Reply reply;
      reply.status = response.result_int();
      reply.text = response.body();
      for (auto& field : response) reply.headers[std::string(field.name_string())] = std::string(field.value());
      // With exceptions turned off, a body that is not JSON gives a discarded value instead of an
      // error that would trigger the retry; the raw text stays in reply.text.
      reply.body = nlohmann::json::parse(reply.text, nullptr, false);
      if (!response.keep_alive()) impl->stream.reset();
      return reply;
    } catch (const std::exception&) {
      // A kept-alive connection the server has closed: one fresh try.
      impl->stream.reset();
    }
  }
  return {};
}

Reply TestClient::Get(const std::string& target, const std::string& token) { return Send("GET", target, "", token); }

Reply TestClient::Post(const std::string& target, const nlohmann::json& body, const std::string& token) {
  return Send("POST", target, body.dump(), token);
}

std::string RawExchange(int port, const std::string& bytes, int waitMs) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string out;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
      // closed by the server into an error result; otherwise SIGPIPE would end the test program.
      ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += std::size_t(n);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    char chunk[4096];
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{fd, POLLIN, 0};
      // Waiting in slices of 50 ms lets the loop check the deadline even when the server stays
      // silent.
      if (poll(&p, 1, 50) <= 0) continue;
      ssize_t n = recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      out.append(chunk, std::size_t(n));
    }
  }
  close(fd);
  return out;
}

}  // namespace servertest
