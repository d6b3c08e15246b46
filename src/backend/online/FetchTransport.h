#pragma once
// The page's transport: the browser's Fetch API (emscripten_fetch), which never blocks the
// page's thread. Answers wait in a list until Poll, so they reach the game between frames.
#ifdef __EMSCRIPTEN__
#include <deque>
#include <memory>
#include <string>

#include "backend/online/HttpTransport.h"

namespace backend {

class FetchTransport : public HttpTransport {
 public:
  struct Job;
  FetchTransport();
  ~FetchTransport() override;
  void Send(HttpRequest request, Done done) override;
  void Poll() override;
  int InFlight() const override { return inFlight_; }

  // The page's own origin ("https://host:port") when the games server served the page; "" for
  // a page from a static host or a file.
  static std::string PageOrigin();
  // From the browser's callback: the answer waits for Poll.
  void Answered(Job* job);

 private:
  std::deque<std::unique_ptr<Job>> answered_;
  int inFlight_ = 0;
  std::shared_ptr<bool> alive_;  // false once destroyed: a late answer finds nobody to call
};

}  // namespace backend
#endif
