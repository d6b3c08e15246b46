/*
 * Runs HTTP transfers on a worker thread and hands their answers to whoever calls Poll. A job goes
 * from Send into inbox_, then into the worker's own map while curl runs it, then into outbox_,
 * where Poll takes it and calls its callback. Ownership moves along with the unique_ptr, so the
 * mutex has to guard just the two queues and not the jobs. Send and the destructor wake curl's
 * wait, so the worker notices a new request or the stop flag at once.
 */
#ifndef __EMSCRIPTEN__
#include "backend/online/CurlTransport.h"

#include <curl/curl.h>

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>

namespace backend {

// Stays at one heap address from Send to Poll: curl holds raw pointers to the job, its URL options
// and its body while the transfer runs.
struct CurlTransport::Job {
  HttpRequest request;
  Done done;
  HttpResponse response;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  bool tooBig = false;
};

namespace {

// Once for the process: curl's global set-up is not thread-safe.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<CurlTransport::Job*>(user);
  const size_t n = size * count;
  // Returning less than was given makes curl abort the transfer.
  if (job->response.body.size() + n > HttpTransport::kMaxBody) {
    // Lets Finish tell this abort from other write errors and name the size as the reason.
    job->tooBig = true;
    return 0;
  }
  job->response.body.append(data, n);
  return n;
}

// curl calls this once per header line, and the data has no terminating zero.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<CurlTransport::Job*>(user);
  const size_t n = size * count;
  static constexpr char kName[] = "retry-after:";
  constexpr size_t kLen = sizeof kName - 1;
  if (n > kLen && strncasecmp(data, kName, kLen) == 0) {
    const std::string value(data + kLen, n - kLen);
    char* end = nullptr;
    const double seconds = std::strtod(value.c_str(), &end);
    // "Retry-After: 120" gives 120. The date form does not parse as a number, so end stays at the
    // start and retryAfter remains 0, as it does for a day or more.
    if (end != value.c_str() && seconds > 0 && seconds < 24 * 3600) job->response.retryAfter = seconds;
  }
  return n;
}

}  // namespace

CurlTransport::CurlTransport() {
  GlobalInit();
  multi_ = curl_multi_init();
  // Started last, since Work uses multi_ from its first line.
  worker_ = std::thread([this] { Work(); });
}

// The order matters: the worker must be joined before the multi handle goes, because Work takes
// its remaining transfers off that handle on the way out.
CurlTransport::~CurlTransport() {
  stop_ = true;
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlTransport::Send(HttpRequest request, Done done) {
  auto job = std::make_unique<Job>();
  job->request = std::move(request);
  job->done = std::move(done);
  ++inFlight_;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    inbox_.push_back(std::move(job));
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void CurlTransport::Poll() {
  std::deque<std::unique_ptr<Job>> answered;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapped out so that callbacks run without the lock; one that calls Send would otherwise
    // deadlock on mutex_.
    answered.swap(outbox_);
  }
  for (auto& job : answered) {
    --inFlight_;
    if (job->done) job->done(job->response);
  }
}

namespace {

CURL* MakeEasy(CurlTransport::Job* job) {
  CURL* easy = curl_easy_init();
  const HttpRequest& r = job->request;
  curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, job);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Only our own server's plain answers: no redirects elsewhere, no other schemes.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  const long ms = static_cast<long>(r.timeoutSeconds * 1000);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
  // Connecting gets at most 3 s of the whole: a 10 s timeout gives 3000 ms here, a 2 s one gives
  // 2000.
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(ms, 3000L));
  // Refuses an answer whose declared length is over the limit; OnBody counts the bytes of those
  // that declare none.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(HttpTransport::kMaxBody));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, job);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, job);
  for (const auto& [name, value] : r.headers) job->headers = curl_slist_append(job->headers, (name + ": " + value).c_str());
  // curl would otherwise wait a second for a "100 Continue" before sending a larger body.
  job->headers = curl_slist_append(job->headers, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, job->headers);
  if (r.method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    // curl does not copy these bytes, so the body must live in the job until the transfer ends.
    // The explicit size keeps a zero byte from ending it early.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
  }
  return easy;
}

// A 404 or 500 is still CURLE_OK here and keeps its status and body; only a failed transfer
// becomes status 0.
void Finish(CurlTransport::Job* job, CURLcode code) {
  long status = 0;
  curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &status);
  if (code == CURLE_OK) {
    job->response.status = static_cast<int>(status);
    return;
  }
  // A cut-off answer is no answer: its body is not the server's whole word.
  job->response.status = 0;
  job->response.body.clear();
  job->response.error = job->tooBig ? "answer too large" : curl_easy_strerror(code);
}

}  // namespace

void CurlTransport::Work() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::map<CURL*, std::unique_ptr<Job>> running;
  while (!stop_) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      while (!inbox_.empty()) {
        std::unique_ptr<Job> job = std::move(inbox_.front());
        inbox_.pop_front();
        job->easy = MakeEasy(job.get());
        curl_multi_add_handle(multi, job->easy);
        running.emplace(job->easy, std::move(job));
      }
    }
    int active = 0;
    curl_multi_perform(multi, &active);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* easy = msg->easy_handle;
      // Read now, because the message is no longer valid once its handle leaves the multi handle.
      const CURLcode code = msg->data.result;
      auto it = running.find(easy);
      if (it == running.end()) continue;
      std::unique_ptr<Job> job = std::move(it->second);
      running.erase(it);
      Finish(job.get(), code);
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
      curl_slist_free_all(job->headers);
      job->easy = nullptr;
      job->headers = nullptr;
      std::lock_guard<std::mutex> lock(mutex_);
      outbox_.push_back(std::move(job));
    }
    // Sleeps until a socket is ready, a wakeup comes or 100 ms pass.
    curl_multi_poll(multi, nullptr, 0, 100, nullptr);
  }
  // Transfers cut off by the stop are freed without their callbacks being run.
  for (auto& [easy, job] : running) {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(job->headers);
  }
}

}  // namespace backend
#endif
