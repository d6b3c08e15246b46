// The same routes behind cpp-httplib instead of Beast, only to measure the two HTTP libraries
// against each other under the same loads (bench/server/run.sh). Built when httplib.h is there.
#include "HttplibFront.h"

#if SHARDWICK_BENCH_HTTPLIB
#include "common/Time.h"
#include "http/Router.h"
#include "store/Store.h"

#include <httplib.h>

#include <csignal>
#include <iostream>
#include <thread>

namespace serverbench {

int ServeHttplib(const server::Options& options, server::ScoreVerifier& verifier, int threads) {
  // Blocked before any thread starts, so only the waiting thread below takes them.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  auto store = server::OpenStore(options.db, options.redis);
  server::Router router({*store, verifier, server::NowMs, server::Limits::None(), 1, std::nullopt});
  httplib::Server http;
  // cpp-httplib serves each connection on one pool thread for as long as it is kept alive.
  http.new_task_queue = [threads] { return new httplib::ThreadPool(std::size_t(threads)); };
  http.set_keep_alive_max_count(1000000);
  http.set_keep_alive_timeout(60);
  http.set_payload_max_length(64 * 1024);
  auto handle = [&router](const httplib::Request& in, httplib::Response& out) {
    server::HttpRequest request;
    request.method = in.method;
    request.path = in.path;
    auto question = in.target.find('?');
    if (question != std::string::npos) request.query = in.target.substr(question + 1);
    request.authorization = in.get_header_value("Authorization");
    request.body = in.body;
    request.peer = in.remote_addr;
    server::HttpResponse answer = router.Handle(request);
    out.status = answer.status;
    for (auto& [name, value] : answer.headers) out.set_header(name, value);
    out.set_content(answer.body, answer.contentType.c_str());
  };
  http.Get(".*", handle);
  http.Post(".*", handle);
  http.Patch(".*", handle);
  http.Delete(".*", handle);
  if (!http.bind_to_port(options.host.c_str(), options.port)) {
    std::cerr << "cannot listen on " << options.host << ":" << options.port << "\n";
    return 1;
  }
  std::thread([&http, stop] {
    int signal = 0;
    sigwait(&stop, &signal);
    http.stop();
  }).detach();
  http.listen_after_bind();
  return 0;
}

}  // namespace serverbench
#else
#include <iostream>

namespace serverbench {

int ServeHttplib(const server::Options&, server::ScoreVerifier&, int) {
  std::cerr << "this benchmark was built without cpp-httplib (libcpp-httplib-dev)\n";
  return 2;
}

}  // namespace serverbench
#endif
