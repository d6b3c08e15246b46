#pragma once
// The routes of /v1, /healthz and /metrics: each reads its request, checks its limits and
// hands over to a service. Nothing a client sends escapes as anything but a JSON error.
#include "http/HttpTypes.h"
#include "http/Metrics.h"
#include "common/RateLimiter.h"
#include "http/StaticFiles.h"
#include "services/AchievementService.h"
#include "services/BoardService.h"
#include "services/ScoreService.h"
#include "services/SignInService.h"
#include "services/TicketService.h"

#include <functional>
#include <optional>

namespace server {

struct Limits {
  RateRule perAddress{50, 200};
  RateRule signInPerAddress{1, 30};
  RateRule writesPerPlayer{5, 50};
  RateRule scoresPerPlayer{0.2, 20};
  // Behind a reverse proxy on this machine every connection comes from loopback; the client's
  // address is then the last one the proxy added to X-Forwarded-For.
  bool trustLoopbackProxy = true;
  static Limits None() { return {{0, 0}, {0, 0}, {0, 0}, {0, 0}, true}; }
};

struct RouterSetup {
  Store& store;
  ScoreVerifier& verifier;
  Clock clock;
  Limits limits;
  int verifyThreads = 1;
  std::optional<std::filesystem::path> webDir;
  RateLimiter* limiter = nullptr;  // shared by every instance; null: this instance's own
};

class Router {
 public:
  explicit Router(RouterSetup setup);
  HttpResponse Handle(const HttpRequest& request);
  // Routes that may take long (a replay played through) run on the worker pool.
  bool IsSlow(const HttpRequest& request) const { return request.path == "/v1/scores"; }
  Metrics& MetricsOf() { return metrics; }

 private:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;
  struct Route {
    const char* method;
    const char* path;
    const char* name;
    Handler handler;
  };
  HttpResponse Dispatch(const HttpRequest& request, std::string& routeName);
  void Limit(const std::string& key, const RateRule& rule);
  std::string Address(const HttpRequest& request) const;
  Player Authenticate(const HttpRequest& request);
  Player Writer(const HttpRequest& request);
  std::optional<Player> MaybePlayer(const HttpRequest& request);
  HttpResponse Healthz();
  HttpResponse Board(const HttpRequest& request, const std::string& kind);
  HttpResponse Submit(const HttpRequest& request);
  void AddRoutes();

  Store& store;
  Clock clock;
  Limits limits;
  Metrics metrics;
  RateLimiter ownLimiter;
  RateLimiter& limiter;
  SignInService signIn;
  TicketService tickets;
  ScoreService scores;
  BoardService boards;
  AchievementService achievements;
  std::optional<StaticFiles> web;
  std::vector<Route> routes;
};

HttpResponse JsonResponse(int status, const nlohmann::json& body);
HttpResponse ErrorResponse(int status, const std::string& code, const std::string& message, int retryAfter = 0);

}  // namespace server
