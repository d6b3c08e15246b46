/*
 * Sends the server what a well-behaved client would not: oversized, malformed, half-finished, too
 * frequent and randomly damaged requests. Raw bytes go over a socket where the connection code is
 * under test, and the answer is picked apart by the small helpers below; most of the fuzzing skips
 * the socket and calls the parser and the router directly. Several tests end by asking for
 * /healthz, since refusing one request must not cost the server the next. Time limits are set low
 * in SetUp, and rate limits are off except in the test that restarts the server with its own.
 */
#include "ServerFixture.h"

#include "http/RequestParser.h"

#include <random>

namespace servertest {

// The length is taken from the body, so a refusal is about the content and not a wrong count.
// `Connection: close` lets the reader take the end of the stream as the end of the answer. Extra
// headers must each bring their own line end, as the blank line follows directly.
static std::string Request(const std::string& method, const std::string& target, const std::string& body,
                           const std::string& extraHeaders = "") {
  return method + " " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
         extraHeaders + "\r\n" + body;
}

static int StatusOf(const std::string& raw) {
  // Nine is the length of "HTTP/1.1 ", and atoi stops at the space after the digits. Zero stands
  // for no answer, or one that is not HTTP/1.1.
  return raw.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(raw.c_str() + 9) : 0;
}

static nlohmann::json BodyOf(const std::string& raw) {
  auto start = raw.find("\r\n\r\n");
  // The four skipped bytes are the blank line after the headers. The last argument makes bad JSON
  // give a discarded value instead of an exception.
  return nlohmann::json::parse(start == std::string::npos ? "" : raw.substr(start + 4), nullptr, false);
}

class HostileTest : public ServerFixture {
 protected:
  // No rate limits here, or a run of bad requests could be answered 429 instead of the status
  // under test. The short deadlines keep the slow-client test to a few seconds.
  void SetUp() override {
    server::HttpServerSetup setup;
    setup.requestSeconds = 1;
    setup.idleSeconds = 2;
    StartServer(server::Limits::None(), setup);
  }
};

TEST_F(HostileTest, WhatAClientCannotSendIsRefusedWithAJsonError) {
  // The brackets balance, so the text is valid JSON and the nesting is what is wrong with it.
  std::string deep = std::string(40, '[') + std::string(40, ']');
  struct Case { const char* why; std::string bytes; int status; const char* code; };
  // The sizes sit just past their limits: 70000 bytes against 65536, and 9000 against 8192. The
  // oversized body is nothing but spaces, which is not JSON either, so 413 and not 400 shows that
  // size is judged before content.
  const Case cases[] = {
      {"a body over 64 KiB", Request("POST", "/v1/auth/device", std::string(70000, ' ')), 413, "body_too_large"},
      {"JSON nested 40 deep", Request("POST", "/v1/auth/device", "{\"a\":" + deep + "}"), 400, "bad_request"},
      {"malformed JSON", Request("POST", "/v1/auth/device", "{\"deviceSecret\":"), 400, "bad_request"},
      {"JSON that is not an object", Request("POST", "/v1/auth/device", "[1,2]"), 400, "bad_request"},
      {"a member of the wrong type", Request("POST", "/v1/auth/device", "{\"deviceSecret\":7}"), 400, "bad_request"},
      {"headers over 8 KiB", Request("GET", "/v1/daily", "", "X-Junk: " + std::string(9000, 'j') + "\r\n"), 431, "bad_request"},
      {"not HTTP at all", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03garbage\r\n\r\n", 400, "bad_request"},
      {"an unknown path", Request("GET", "/v1/nothing", ""), 404, "not_found"},
      {"a known path, wrong method", Request("DELETE", "/v1/daily", ""), 405, "bad_request"},
      {"a write without a token", Request("POST", "/v1/tickets", "{}"), 401, "unauthorized"},
      {"a token of the wrong form", Request("GET", "/v1/me", "", "Authorization: Bearer a'b\r\n"), 401, "unauthorized"},
      {"a score far out of range", Request("GET", "/v1/boards/global?top=99999999", ""), 400, "bad_request"},
  };
  for (const Case& c : cases) {
    std::string raw = RawExchange(port, c.bytes, 3000);
    EXPECT_EQ(StatusOf(raw), c.status) << c.why << "\n" << raw.substr(0, 300);
    EXPECT_EQ(BodyOf(raw)["error"]["code"], c.code) << c.why;
  }
  // The server is still serving.
  TestClient client(port);
  EXPECT_EQ(client.Get("/healthz").status, 200);
}

TEST_F(HostileTest, ASlowClientIsCutOffAndDoesNotHoldTheServer) {
  auto start = std::chrono::steady_clock::now();
  // Half a request, then nothing: the connection is closed at the request deadline.
  std::string raw = RawExchange(port, "POST /v1/auth/device HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{", 8000);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Leaves room above the one-second request deadline set in SetUp.
  EXPECT_LT(seconds, 4.0) << raw;
  // The connection is closed without an answer, so there is no status to read.
  EXPECT_EQ(StatusOf(raw), 0) << raw;
  TestClient client(port);
  EXPECT_EQ(client.Get("/healthz").status, 200);
}

TEST_F(HostileTest, RateLimitsAnswer429WithRetryAfterPerAddressAndPerPlayer) {
  // SetUp has already started a server without limits, and it must be gone before another takes
  // its place in the fixture.
  TearDown();
  server::Limits limits = server::Limits::None();
  // Three requests from one address pass and the fourth is refused; below, two writes by one
  // player pass and the third is refused.
  limits.perAddress = {1, 3};
  limits.writesPerPlayer = {1, 2};
  StartServer(limits);
  TestClient client(port);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(client.Get("/v1/daily").status, 200);
  Reply limited = client.Get("/v1/daily");
  EXPECT_EQ(limited.status, 429);
  EXPECT_EQ(limited.body["error"]["code"], "rate_limited");
  EXPECT_GE(std::stoi(limited.headers["Retry-After"]), 1);
  // Behind a proxy on this machine, each client is its forwarded address.
  auto from = [&](const std::string& address, const std::string& method, const std::string& target,
                  const std::string& body, const std::string& token) {
    // The first address is the same in every call and the last one differs. Were the first one
    // counted, these calls would share an allowance of three and the fourth would get 429; were
    // the proxy's own counted, the first would, as the loop above has used that up.
    return client.Send(method, target, body, token, {{"X-Forwarded-For", "198.51.100.1, " + address}});
  };
  EXPECT_EQ(from("203.0.113.9", "GET", "/v1/daily", "", "").status, 200);
  Reply in = from("203.0.113.10", "POST", "/v1/auth/device", nlohmann::json{{"deviceSecret", Secret(3)}}.dump(), "");
  std::string token = in.body["token"];
  EXPECT_EQ(from("203.0.113.11", "POST", "/v1/tickets", "{}", token).status, 200);
  EXPECT_EQ(from("203.0.113.12", "POST", "/v1/tickets", "{}", token).status, 200);
  // Each ticket request came from a new address, so the one thing that can refuse this third write
  // is the player's own limit.
  EXPECT_EQ(from("203.0.113.13", "POST", "/v1/tickets", "{}", token).status, 429);
}

// Mutations of valid requests, and random bytes, through the parser and the routes: every
// answer is an HTTP status with, for an error, a JSON body with a code.
TEST_F(HostileTest, FuzzedRequestsNeverCrashAndAlwaysAnswerInJson) {
  TestClient client(port);
  // A real token, so that damaged requests get past the sign-in check and reach the code behind
  // it.
  SignedIn a = SignIn(client, Secret(1));
  std::string auth = "Authorization: Bearer " + a.token + "\r\n";
  const std::string seeds[] = {
      Request("POST", "/v1/auth/device", "{\"deviceSecret\":\"" + Secret(2) + "\"}"),
      Request("PATCH", "/v1/me", "{\"name\":\"Kit\"}", auth),
      Request("POST", "/v1/tickets", "{\"count\":2,\"daily\":true}", auth),
      Request("POST", "/v1/scores", "{\"ticket\":\"x\",\"replay\":\"t-1-2-3\",\"score\":2,\"idempotencyKey\":\"abcdefghijklmnop\"}", auth),
      Request("GET", "/v1/boards/daily?day=2026-12-25&top=5&around=3", "", auth),
      Request("POST", "/v1/achievements/increment", "{\"id\":\"achievement_break_250_white_blocks\",\"steps\":3,\"clientId\":\"abcdefghijklmnopq\"}", auth),
      Request("POST", "/v1/link/claim", "{\"deviceSecret\":\"" + Secret(4) + "\",\"code\":\"ABCD-EFGH\"}"),
  };
  std::mt19937 random(1234);  // fixed: the same inputs every run
  // Bytes with a meaning in HTTP, JSON or a query string, and two that are never valid UTF-8
  // alone. It is a list and not a string literal, so `sizeof` counts exactly these, the zero byte
  // included.
  const char interesting[] = {'\0', '\r', '\n', '{', '}', '[', ']', '"', '\\', ':', ',', '%', '?', '&', '=', ' ', '\xff', '\x80'};
  for (int i = 0; i < 20000; ++i) {
    std::string bytes = seeds[random() % std::size(seeds)];
    int mutations = 1 + int(random() % 8);
    // Erasing can leave nothing, and the remainder by a size of zero just below would be
    // undefined.
    for (int m = 0; m < mutations && !bytes.empty(); ++m) {
      std::size_t at = random() % bytes.size();
      // Overwrite with a telling byte, insert a random one, erase up to 8, insert a run of up to
      // 63 equal bytes, or overwrite with a random one. An erase that reaches past the end is cut
      // short by std::string.
      switch (random() % 5) {
        case 0: bytes[at] = interesting[random() % sizeof interesting]; break;
        case 1: bytes.insert(at, 1, char(random())); break;
        case 2: bytes.erase(at, 1 + random() % 8); break;
        case 3: bytes.insert(at, std::string(random() % 64, interesting[random() % sizeof interesting])); break;
        default: bytes[at] = char(random()); break;
      }
    }
    // One in ten drops the mutated request for pure noise of 0 to 599 bytes, so the empty input
    // turns up as well.
    if (i % 10 == 0) {
      bytes.resize(random() % 600);
      for (auto& c : bytes) c = char(random());
    }
    // The parser gives either a request, which goes on to the router, or a finished error
    // response; both are held to the same checks.
    auto parsed = server::RequestParser::ParseBytes(bytes);
    server::HttpResponse response = std::holds_alternative<server::HttpRequest>(parsed)
                                        ? router->Handle(std::get<server::HttpRequest>(parsed))
                                        : std::get<server::HttpResponse>(parsed);
    ASSERT_GE(response.status, 200) << i;
    ASSERT_LT(response.status, 600) << i;
    // Other 5xx answers may pass, but a 500 would mean that some input led to a failure nobody had
    // provided for.
    ASSERT_NE(response.status, 500) << i << ": " << response.body;
    if (response.status >= 400) {
      auto body = nlohmann::json::parse(response.body, nullptr, false);
      // is_object() has to come first: indexing a discarded value by name throws. A missing member
      // just reads as null and fails is_string().
      ASSERT_TRUE(body.is_object() && body["error"]["code"].is_string()) << i << ": " << response.body;
    }
  }
  // And a share of them over the wire, where the connection code sees them too.
  for (int i = 0; i < 100; ++i) {
    std::string bytes = seeds[i % std::size(seeds)];
    bytes[random() % bytes.size()] = char(random());
    // The answer is ignored, since a changed byte may leave the request incomplete and without
    // one. What counts is the health check after the loop.
    RawExchange(port, bytes, 20);
  }
  EXPECT_EQ(client.Get("/healthz").status, 200);
}

}  // namespace servertest
