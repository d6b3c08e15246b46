/*
 * Each connection follows one path: the acceptor thread takes the socket and starts a worker,
 * which reads one request, asks the handler for a Reply and sends it in the manner the Reply
 * names. The stop flag is shared by both kinds of thread, and their waits are cut into short
 * slices so that they notice it soon. Stop joins the acceptor before the workers, so no worker is
 * added while the list is emptied. The handler runs on worker threads without a lock, so it must
 * bear several calls at once.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the online tests: one thread accepts, one thread
// serves each connection, and every answer may be made to misbehave (garbage, a huge body, a
// connection cut mid-answer, silence, slowness). Connection: close after every answer.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

class LoopbackServer {
 public:
  struct Request {
    std::string method, target, body;
    std::map<std::string, std::string> headers;  // names in lower case
  };
  enum class Misbehave { None, Garbage, Huge, CutOff, Silent, Slow, Trickle };
  struct Reply {
    int status = 200;
    std::string body;
    Misbehave how = Misbehave::None;
    double seconds = 0;  // Slow: the wait before answering
    std::vector<std::pair<std::string, std::string>> headers;
  };
  using Handler = std::function<Reply(const Request&)>;

  // port 0: any free one; another port to come back on the one a stopped server had.
  explicit LoopbackServer(Handler handler, int port = 0) : handler_(std::move(handler)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    // A failed bind or listen leaves listen_ at -1, port_ at 0 and no acceptor thread; Ok() tells
    // the caller, and Stop still works.
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 64) != 0) {
      ::close(listen_);
      listen_ = -1;
      return;
    }
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
  }
  ~LoopbackServer() { Stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool Ok() const { return listen_ >= 0; }
  int Port() const { return port_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int Connections() const { return connections_; }

  // Closes the port and every connection; silent and slow answers end at once.
  void Stop() {
    // The exchange lets only the first call through, so the destructor does nothing after an
    // explicit Stop.
    if (stop_.exchange(true)) return;
    if (acceptor_.joinable()) acceptor_.join();
    if (listen_ >= 0) ::close(listen_);
    std::vector<std::thread> workers;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      workers.swap(workers_);
    }
    for (auto& w : workers) w.join();
  }

 private:
  bool Wait(int fd, short events, int ms) {
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, ms) > 0;
  }

  void Accept() {
    while (!stop_) {
      if (!Wait(listen_, POLLIN, 20)) continue;
      const int fd = ::accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      ++connections_;
      std::lock_guard<std::mutex> lock(mutex_);
      // A finished thread stays in the list until Stop joins it. The worker closes its own socket,
      // which is how each answer ends.
      workers_.emplace_back([this, fd] {
        Serve(fd);
        ::close(fd);
      });
    }
  }

  // Gathers bytes until the blank line, then as many body bytes as Content-Length gives: a blank
  // line found at 100 with a length of 20 needs 100 + 4 + 20 = 124 bytes. Without that header the
  // body is empty. A client that hangs up early or takes more than five seconds yields false, as
  // does a Stop before the request is complete.
  bool ReadRequest(int fd, Request* r) {
    std::string data;
    size_t headEnd = std::string::npos;
    size_t length = 0;
    char buf[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
      if (headEnd != std::string::npos && data.size() >= headEnd + 4 + length) break;
      if (!Wait(fd, POLLIN, 20)) continue;
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return false;
      data.append(buf, static_cast<size_t>(n));
      if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
        ParseHead(data.substr(0, headEnd), r);
        const auto it = r->headers.find("content-length");
        length = it != r->headers.end() ? std::stoul(it->second) : 0;
      }
    }
    if (headEnd == std::string::npos || data.size() < headEnd + 4 + length) return false;
    r->body = data.substr(headEnd + 4, length);
    return true;
  }

  // For "POST /v1/scores HTTP/1.1" the spaces lie at 4 and 15, so the target is the 10 characters
  // from 5. Header names are lowered for lookup, and a name sent twice keeps its last value.
  static void ParseHead(const std::string& head, Request* r) {
    size_t at = head.find("\r\n");
    const std::string line = head.substr(0, at);
    const size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
    r->method = line.substr(0, sp1);
    r->target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    while (at != std::string::npos && at < head.size()) {
      const size_t next = head.find("\r\n", at + 2);
      const std::string h = head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
      const size_t colon = h.find(':');
      if (colon != std::string::npos) {
        std::string name = h.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        size_t v = colon + 1;
        while (v < h.size() && h[v] == ' ') ++v;
        r->headers[name] = h.substr(v);
      }
      at = next;
    }
  }

  bool SendAll(int fd, const std::string& s) {
    size_t sent = 0;
    while (sent < s.size() && !stop_) {
      if (!Wait(fd, POLLOUT, 20)) continue;
      // MSG_NOSIGNAL turns a write to a client that has gone into an error; a SIGPIPE would by
      // default end the whole test process.
      const ssize_t n = ::send(fd, s.data() + sent, s.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return sent == s.size();
  }

  void Sleep(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  // The length is passed in apart from the body so that an answer may announce more than it sends.
  // The reply's own headers follow the fixed Content-Type, so giving another one sends both.
  static std::string Head(const Reply& reply, size_t length) {
    std::string h = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Type: application/json\r\n";
    for (const auto& [name, value] : reply.headers) h += name + ": " + value + "\r\n";
    return h + "Content-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
  }

  void Serve(int fd) {
    Request request;
    if (!ReadRequest(fd, &request)) return;
    const Reply reply = handler_(request);
    switch (reply.how) {
      case Misbehave::None:
        SendAll(fd, Head(reply, reply.body.size()) + reply.body);
        return;
      case Misbehave::Garbage:
        SendAll(fd, std::string("\x16\x03\x01\xff\x00garbage\r\n\r\n{{{", 20));
        return;
      case Misbehave::Huge: {
        // 64 MiB are announced, and 1024 chunks of 64 KiB match that exactly; the loop stops early
        // once the client hangs up.
        SendAll(fd, Head(reply, 64u << 20));
        const std::string chunk(1 << 16, '[');
        for (int i = 0; i < 1024 && SendAll(fd, chunk); ++i) {
        }
        return;
      }
      case Misbehave::CutOff:
        // A 100-byte body is announced as 600 bytes and cut after 50; the worker then closes the
        // socket.
        SendAll(fd, Head(reply, reply.body.size() + 500) + reply.body.substr(0, reply.body.size() / 2));
        return;
      case Misbehave::Silent:
        Sleep(1e9);
        return;
      case Misbehave::Slow:
        Sleep(reply.seconds);
        SendAll(fd, Head(reply, reply.body.size()) + reply.body);
        return;
      // At 0.2 s a byte, even the 88-byte head of an empty 200 reply takes over 17 s.
      case Misbehave::Trickle: {
        const std::string all = Head(reply, reply.body.size()) + reply.body;
        for (char c : all) {
          if (stop_ || !SendAll(fd, std::string(1, c))) return;
          Sleep(0.2);
        }
        return;
      }
    }
  }

  Handler handler_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> workers_;
};

}  // namespace test
