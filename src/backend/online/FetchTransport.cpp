/*
 * Sends requests through the browser's fetch and keeps the answers until Poll runs their
 * callbacks. Send gives up ownership of the job to the pending fetch, whose userData carries it;
 * Settle takes it back, fills in the response and queues it with the owner. Since an answer can
 * arrive after the transport is destroyed, each job shares the alive flag, which is checked before
 * the owner is touched.
 */
#ifdef __EMSCRIPTEN__
#include "backend/online/FetchTransport.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <string>
#include <vector>

namespace backend {

// Holds the request, header strings and pointer array for as long as the fetch may read them.
struct FetchTransport::Job {
  FetchTransport* owner = nullptr;
  std::shared_ptr<bool> alive;
  HttpRequest request;
  Done done;
  HttpResponse response;
  std::vector<std::string> headerText;
  std::vector<const char*> headerPtrs;
};

namespace {

// The page's origin when the games server itself served the page (it marks its files in the
// Server-Timing header); a static host's page has no games server to call.
EM_JS(int, shardwick_origin, (char* out, int size), {
  var o = '';
  try {
    var nav = performance.getEntriesByType('navigation')[0];
    var marked = nav && nav.serverTiming && nav.serverTiming.some(function(t) { return t.name === 'shardwick-games'; });
    if (marked && /^https?:$/.test(location.protocol)) o = location.origin;
  } catch (e) { /* no timing: no server */ }
  return stringToUTF8(o, out, size);
});

void Settle(emscripten_fetch_t* fetch, bool ok) {
  auto* job = static_cast<FetchTransport::Job*>(fetch->userData);
  if (ok && fetch->numBytes <= HttpTransport::kMaxBody) {
    job->response.status = fetch->status;
    job->response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  } else {
    job->response.status = 0;
    job->response.error = ok ? "answer too large" : "no answer";
    // A refused answer from the server is still an answer: 4xx and 5xx arrive here too.
    if (!ok && fetch->status >= 400 && fetch->numBytes <= HttpTransport::kMaxBody) {
      job->response.status = fetch->status;
      job->response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
      job->response.error.clear();
    }
  }
  // Frees the fetched data, so the body has to be copied out before this.
  emscripten_fetch_close(fetch);
  // The owner pointer dangles once the flag is false; the job is then deleted here, as nobody else
  // holds it.
  if (!*job->alive) {
    delete job;
    return;
  }
  job->owner->Answered(job);
}

}  // namespace

FetchTransport::FetchTransport() : alive_(std::make_shared<bool>(true)) {}

FetchTransport::~FetchTransport() { *alive_ = false; }

void FetchTransport::Answered(Job* job) { answered_.emplace_back(job); }

std::string FetchTransport::PageOrigin() {
  char out[512] = {0};
  shardwick_origin(out, sizeof out);
  return out;
}

void FetchTransport::Send(HttpRequest request, Done done) {
  auto job = std::make_unique<Job>();
  job->owner = this;
  job->alive = alive_;
  job->request = std::move(request);
  job->done = std::move(done);
  for (const auto& [name, value] : job->request.headers) {
    job->headerText.push_back(name);
    job->headerText.push_back(value);
  }
  // Pointers are taken only after the last push_back: a growing vector moves its strings and would
  // leave earlier pointers dangling.
  for (const std::string& s : job->headerText) job->headerPtrs.push_back(s.c_str());
  // The list is name, value, name, value, ended by a null.
  job->headerPtrs.push_back(nullptr);
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, job->request.method.c_str(), sizeof attr.requestMethod - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned>(job->request.timeoutSeconds * 1000);
  attr.requestHeaders = job->headerPtrs.data();
  if (job->request.method != "GET") {
    attr.requestData = job->request.body.data();
    attr.requestDataSize = job->request.body.size();
  }
  attr.userData = job.get();
  attr.onsuccess = [](emscripten_fetch_t* f) { Settle(f, true); };
  attr.onerror = [](emscripten_fetch_t* f) { Settle(f, false); };
  ++inFlight_;
  // Released before the call, since from there on the callback owns the job and may delete it.
  Job* raw = job.release();
  emscripten_fetch(&attr, raw->request.url.c_str());
}

void FetchTransport::Poll() {
  std::deque<std::unique_ptr<Job>> now;
  // A callback may send again; whatever is answered meanwhile lands in the fresh list for the next
  // Poll.
  now.swap(answered_);
  for (auto& job : now) {
    --inFlight_;
    if (job->done) job->done(job->response);
  }
}

}  // namespace backend
#endif
