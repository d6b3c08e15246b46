/*
 * Matches a request to a route by exact path and method, checks its rate limits, has a service do
 * the work, and wraps the result as an HTTP answer. Handle is the entry: it calls Dispatch, which
 * calls a handler from the table built in AddRoutes, and turns the exceptions it catches into
 * error answers. Handlers can therefore throw ApiError from any depth, as Limit does. Handle also
 * records the route, status and duration in the metrics.
 */
#include "http/Router.h"

#include "common/Log.h"
#include "http/JsonBody.h"
#include "http/QueryString.h"
#include "services/ApiError.h"

#include <chrono>

namespace server {

HttpResponse JsonResponse(int status, const nlohmann::json& body) {
  // With replace, invalid UTF-8 in a string is written as U+FFFD; the default handler would throw
  // from dump.
  return {status, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json", {}};
}

HttpResponse ErrorResponse(int status, const std::string& code, const std::string& message, int retryAfter) {
  HttpResponse response = JsonResponse(status, {{"error", {{"code", code}, {"message", message}}}});
  if (retryAfter > 0) response.headers.push_back({"Retry-After", std::to_string(retryAfter)});
  return response;
}

// Without a limiter in the setup the router uses its own. The handlers made by AddRoutes capture
// this, so the router must stay at one address while it is in use.
Router::Router(RouterSetup setup)
    : store(setup.store),
      clock(setup.clock),
      limits(setup.limits),
      limiter(setup.limiter ? *setup.limiter : ownLimiter),
      signIn(setup.store, setup.clock),
      tickets(setup.store, setup.clock),
      scores(setup.store, setup.verifier, setup.clock, setup.verifyThreads),
      boards(setup.store, setup.clock),
      achievements(setup.store, setup.clock) {
  if (setup.webDir) web.emplace(*setup.webDir);
  AddRoutes();
}

static bool IsLoopback(const std::string& address) {
  return address.rfind("127.", 0) == 0 || address == "::1" || address.rfind("::ffff:127.", 0) == 0;
}

std::string Router::Address(const HttpRequest& request) const {
  // The header counts only when the setting is on and the peer is on this machine; otherwise a
  // client could pick its own rate-limit key.
  if (!limits.trustLoopbackProxy || request.forwardedFor.empty() || !IsLoopback(request.peer)) return request.peer;
  // A proxy appends the address it saw, so the last entry is the one it vouches for: from "a, b"
  // comes b. Earlier entries may be the client's own text.
  auto comma = request.forwardedFor.rfind(',');
  std::string last = request.forwardedFor.substr(comma == std::string::npos ? 0 : comma + 1);
  auto first = last.find_first_not_of(' ');
  auto end = last.find_last_not_of(' ');
  // A blank last entry or one above 64 characters falls back on the peer, which keeps the
  // limiter's keys short.
  if (first == std::string::npos || end - first + 1 > 64) return request.peer;
  return last.substr(first, end - first + 1);
}

void Router::Limit(const std::string& key, const RateRule& rule) {
  int retryAfter = 0;
  if (!limiter.Take(key, rule, clock(), retryAfter)) {
    // The label is the key's prefix, p for p:42, so the metric gets one series per kind of limit
    // and not one per player or address.
    metrics.Count("shardwick_rate_limited_total", key.substr(0, key.find(':')));
    throw ApiError(429, "rate_limited", "too many requests", retryAfter);
  }
}

Player Router::Authenticate(const HttpRequest& request) { return signIn.Authenticate(request.authorization); }

Player Router::Writer(const HttpRequest& request) {
  // Authentication comes first, as the bucket is keyed by the player's id; a request that fails it
  // takes nothing from a player's bucket.
  Player player = Authenticate(request);
  Limit("p:" + player.id, limits.writesPerPlayer);
  return player;
}

std::optional<Player> Router::MaybePlayer(const HttpRequest& request) {
  // Only a missing or empty header means an anonymous reader. Anything else goes through
  // Authenticate, and its errors reach the client.
  if (request.authorization.empty()) return std::nullopt;
  return Authenticate(request);
}

HttpResponse Router::Healthz() {
  // Reading the schema version makes the check depend on the store: a StoreUnavailable thrown here
  // becomes Handle's 503.
  int version = store.SchemaVersion();
  return JsonResponse(200, {{"status", "ok"}, {"schema", version}});
}

HttpResponse Router::Board(const HttpRequest& request, const std::string& kind) {
  QueryString query(request.query);
  int top = query.Int("top", 10);
  int around = query.Int("around", 2);
  std::string day = query.Text("day");
  if (kind == "global" && !day.empty()) throw ApiError(400, "bad_request", "the global board has no day");
  return JsonResponse(200, boards.Read(kind, day, top, around, MaybePlayer(request)));
}

HttpResponse Router::Submit(const HttpRequest& request) {
  Player player = Writer(request);
  // A second, separate bucket: a submission has already used one of the player's writes, and keeps
  // it used even when this limit refuses.
  Limit("s:" + player.id, limits.scoresPerPlayer);
  auto body = JsonBody::Parse(request.body);
  ScoreRequest score{JsonBody::String(body, "ticket"), JsonBody::String(body, "replay"),
                     JsonBody::Integer(body, "score"), JsonBody::String(body, "idempotencyKey")};
  // A refused score can come back as a reply with its own status. Any status but 200 needs an
  // error object in the body, because the log line reads its code.
  ScoreReply reply = scores.Submit(player, score);
  Log::Info("score", {{"player", player.id}, {"status", reply.status},
                      {"outcome", reply.status == 200 ? "accepted" : reply.body["error"].value("code", "")}});
  return JsonResponse(reply.status, reply.body);
}

void Router::AddRoutes() {
  auto json = [](auto make) { return [make](const HttpRequest& r) { return JsonResponse(200, make(r)); }; };
  routes = {
      {"GET", "/healthz", "healthz", [this](const HttpRequest&) { return Healthz(); }},
      {"GET", "/metrics", "metrics", [this](const HttpRequest&) {
         std::string extra = "# TYPE shardwick_scores_total counter\n";
         for (auto& [outcome, n] : scores.Outcomes())
           extra += "shardwick_scores_total{outcome=\"" + outcome + "\"} " + std::to_string(n) + "\n";
         auto verified = scores.Verifications();
         std::int64_t played = 0;
         extra += "# TYPE shardwick_verifications_total counter\n";
         for (auto& [result, n] : verified.byResult) {
           extra += "shardwick_verifications_total{result=\"" + result + "\"} " + std::to_string(n) + "\n";
           played += n;
         }
         extra += "# TYPE shardwick_verify_seconds summary\nshardwick_verify_seconds_sum " +
                  std::to_string(verified.seconds) + "\nshardwick_verify_seconds_count " + std::to_string(played) +
                  "\n# TYPE shardwick_verify_seconds_max gauge\nshardwick_verify_seconds_max " +
                  std::to_string(verified.slowest) + "\n";
         return HttpResponse{200, metrics.Text(extra), "text/plain; version=0.0.4", {}};
       }},
      {"POST", "/v1/auth/device", "auth_device", json([this](const HttpRequest& r) {
         // Charged before the body is parsed, so malformed attempts count too. Claiming a link
         // code uses the same i: bucket.
         Limit("i:" + Address(r), limits.signInPerAddress);
         return signIn.SignIn(JsonBody::String(JsonBody::Parse(r.body), "deviceSecret"));
       })},
      {"GET", "/v1/me", "me", json([this](const HttpRequest& r) {
         Player p = Authenticate(r);
         return nlohmann::json{{"playerId", p.id}, {"name", p.name}};
       })},
      {"PATCH", "/v1/me", "me_rename", json([this](const HttpRequest& r) {
         Player p = Writer(r);
         return signIn.Rename(p, JsonBody::String(JsonBody::Parse(r.body), "name"));
       })},
      {"DELETE", "/v1/me", "me_delete", [this](const HttpRequest& r) {
         Player p = Writer(r);
         signIn.Delete(p);
         Log::Info("player_deleted", {{"player", p.id}});
         return HttpResponse{204, "", "application/json", {}};
       }},
      {"POST", "/v1/link/code", "link_code", json([this](const HttpRequest& r) { return signIn.MakeLinkCode(Writer(r)); })},
      {"POST", "/v1/link/claim", "link_claim", json([this](const HttpRequest& r) {
         Limit("i:" + Address(r), limits.signInPerAddress);
         auto body = JsonBody::Parse(r.body);
         return signIn.ClaimLinkCode(JsonBody::String(body, "deviceSecret"), JsonBody::String(body, "code"));
       })},
      {"GET", "/v1/daily", "daily", json([this](const HttpRequest&) { return tickets.Daily(); })},
      {"POST", "/v1/tickets", "tickets", json([this](const HttpRequest& r) {
         Player p = Writer(r);
         auto body = JsonBody::Parse(r.body);
         // A missing count is 1, but null is refused by Integer. The range check is done in 64
         // bits, before the cast to int could cut a large value down to a valid one.
         std::int64_t count = body.contains("count") ? JsonBody::Integer(body, "count") : 1;
         if (count < 1 || count > TicketService::maxCount) throw ApiError(400, "bad_request", "count is 1 to 5");
         return tickets.Issue(p, int(count), JsonBody::Boolean(body, "daily", false));
       })},
      {"POST", "/v1/scores", "scores", [this](const HttpRequest& r) { return Submit(r); }},
      {"GET", "/v1/boards/global", "board_global", [this](const HttpRequest& r) { return Board(r, "global"); }},
      {"GET", "/v1/boards/daily", "board_daily", [this](const HttpRequest& r) { return Board(r, "daily"); }},
      {"GET", "/v1/boards/day", "board_day", [this](const HttpRequest& r) { return Board(r, "day"); }},
      {"GET", "/v1/achievements", "achievements", json([this](const HttpRequest& r) { return achievements.List(Authenticate(r)); })},
      {"POST", "/v1/achievements/increment", "achievement_increment", json([this](const HttpRequest& r) {
         Player p = Writer(r);
         auto body = JsonBody::Parse(r.body);
         return achievements.Increment(p, JsonBody::String(body, "id"), JsonBody::Integer(body, "steps"),
                                       JsonBody::String(body, "clientId"));
       })},
      {"POST", "/v1/achievements/unlock", "achievement_unlock", json([this](const HttpRequest& r) {
         Player p = Writer(r);
         auto body = JsonBody::Parse(r.body);
         return achievements.Unlock(p, JsonBody::String(body, "id"), JsonBody::String(body, "clientId"));
       })},
  };
}

HttpResponse Router::Dispatch(const HttpRequest& request, std::string& routeName) {
  bool pathKnown = false;
  for (const Route& route : routes) {
    if (request.path != route.path) continue;
    pathKnown = true;
    if (request.method != route.method) continue;
    // Set before the limit is checked, so that a 429 is counted under its route.
    routeName = route.name;
    if (routeName != "healthz" && routeName != "metrics") Limit("a:" + Address(request), limits.perAddress);
    return route.handler(request);
  }
  if (pathKnown) return ErrorResponse(405, "bad_request", "this method is not allowed here");
  // Unknown paths below /v1/ skip the web files and get the JSON 404. The files share one route
  // name, so request paths don't become metric labels.
  if (web && (request.method == "GET" || request.method == "HEAD") && request.path.rfind("/v1/", 0) != 0) {
    routeName = "web";
    Limit("a:" + Address(request), limits.perAddress);
    if (auto file = web->Serve(request.path)) return *file;
  }
  return ErrorResponse(404, "not_found", "no such resource");
}

HttpResponse Router::Handle(const HttpRequest& request) {
  auto start = std::chrono::steady_clock::now();
  std::string routeName = "unmatched";
  HttpResponse response;
  try {
    response = Dispatch(request, routeName);
  } catch (const ApiError& e) {
    response = ErrorResponse(e.status, e.code, e.what(), e.retryAfter);
  } catch (const StoreUnavailable& e) {
    metrics.Count("shardwick_store_unavailable_total", routeName);
    Log::Error("store_unavailable", {{"route", routeName}, {"reason", e.what()}});
    response = ErrorResponse(503, "unavailable", "the service is briefly unavailable", 2);
  } catch (const std::exception& e) {
    // The reason goes to the log alone; the client gets a fixed text.
    Log::Error("internal", {{"route", routeName}, {"reason", e.what()}});
    response = ErrorResponse(500, "internal", "something went wrong on our side");
  }
  // Taken after the catches, so refusals and failures are measured as well.
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  metrics.Observe(routeName, response.status, seconds);
  return response;
}

}  // namespace server
