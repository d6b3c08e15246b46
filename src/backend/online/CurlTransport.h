#pragma once
// The desktop's transport: libcurl on one worker thread running every transfer at once
// (curl's multi interface). The main thread only hands requests over and takes answers back,
// each under a mutex held for a list swap.
#ifndef __EMSCRIPTEN__
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "backend/online/HttpTransport.h"

namespace backend {

class CurlTransport : public HttpTransport {
 public:
  struct Job;  // one request and its answer, owned by one thread at a time
  CurlTransport();
  // Abandons what is in flight: the worker stops within one poll of curl (a tenth of a second).
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  void Send(HttpRequest request, Done done) override;
  void Poll() override;
  int InFlight() const override { return inFlight_; }

 private:
  void Work();

  std::mutex mutex_;
  std::deque<std::unique_ptr<Job>> inbox_;  // sent, not yet taken by the worker
  std::deque<std::unique_ptr<Job>> outbox_;  // answered, waiting for Poll
  std::atomic<bool> stop_{false};
  void* multi_ = nullptr;  // CURLM*, kept out of the header
  int inFlight_ = 0;       // main thread only
  std::thread worker_;
};

}  // namespace backend
#endif
