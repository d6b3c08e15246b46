#pragma once
// Sends HTTP requests off the main thread and hands the answers back on it, from Poll, so a
// slow or broken server never holds up a frame. Every answer is bounded in time and size.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace backend {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  double timeoutSeconds = 10;
};

struct HttpResponse {
  int status = 0;  // 0: no answer (refused, timed out, cut off, too big)
  std::string body;
  std::string error;     // why, when status is 0
  double retryAfter = 0;  // seconds the server asked to wait, 0 when it did not say
  bool Ok() const { return status >= 200 && status < 300; }
};

class HttpTransport {
 public:
  using Done = std::function<void(const HttpResponse&)>;
  // Bodies beyond this are cut off and answered as a failure: our answers are a few KiB.
  static constexpr std::size_t kMaxBody = 256 * 1024;

  virtual ~HttpTransport() = default;
  // Returns at once; done runs later from Poll, exactly once, unless the transport is
  // destroyed first.
  virtual void Send(HttpRequest request, Done done) = 0;
  // Runs the callbacks of the answers that have arrived. Main thread only.
  virtual void Poll() = 0;
  // Requests sent whose callbacks have not run yet.
  virtual int InFlight() const = 0;
};

}  // namespace backend
