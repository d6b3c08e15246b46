/*
 * Adds an online side to the local games service: reports are passed to local_, and those meant
 * for the server also wait in a stored outbox until it accepts them. Poll drives it, first running
 * the answers' callbacks, then Tick, which signs in while token_ is empty and otherwise sends the
 * head of the outbox and refreshes the boards. The store's record outlives the game, while boards_
 * is what the screens show and ShowRecord brings it up to date. An empty server_ turns the online
 * side off.
 */
#include "backend/online/OnlineGamesService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

#include "backend/online/Outbox.h"
#include "backend/online/RandomToken.h"

namespace backend {

namespace {

using nlohmann::json;

constexpr const char* kScores = Outbox::kScores;
constexpr const char* kIncrement = Outbox::kIncrement;
constexpr const char* kUnlock = Outbox::kUnlock;
constexpr int64_t kMaxSteps = Outbox::kMaxSteps;
constexpr size_t kSecretBytes = 32;  // 43 characters
// Rows the leaderboard screen has room for.
constexpr size_t kWorldShown = 10;
constexpr size_t kDailyShown = 4;

// A steady clock, so setting the system time neither shortens nor stretches a retry delay.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The fixed-width form makes text order the same as time order, and its first ten characters are
// the day; ticket expiry and the daily board rely on both.
std::string UtcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  if (gmtime_r(&now, &parts) == nullptr) return "";
  char text[32];
  return std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts) > 0 ? text : "";
}

// http://127.0.0.1:8787/..., http://localhost, http://[::1]
bool Loopback(const std::string& url) {
  const std::string rest = url.substr(url.find("://") + 3);
  for (const char* host : {"127.", "localhost", "[::1]"}) {
    const std::string h(host);
    if (rest.rfind(h, 0) != 0) continue;
    if (h.back() == '.') return true;
    // A host name must end here: "localhost" and "localhost:8787" pass, while "localhosts" has 's'
    // next and does not.
    const char next = rest.size() > h.size() ? rest[h.size()] : '/';
    if (next == ':' || next == '/') return true;
  }
  return false;
}

json Rows(const std::vector<eng::BoardRow>& rows) {
  json out = json::array();
  for (const auto& r : rows) out.push_back({{"rank", r.rank}, {"name", r.name}, {"score", r.score}, {"me", r.me}});
  return out;
}

}  // namespace

OnlineGamesService::OnlineGamesService(LocalGamesService& local, std::unique_ptr<OnlineStore> store,
                                       std::unique_ptr<HttpTransport> transport, eng::Log& log, std::string server,
                                       Clocks clocks, Tuning tuning)
    : local_(local), store_(std::move(store)), transport_(std::move(transport)), log_(log), server_(std::move(server)),
      clocks_(std::move(clocks)), tuning_(tuning) {
  // The defaults go in before ShowRecord is called below, which already asks clocks_.utc for the
  // day.
  if (!clocks_.wall) clocks_.wall = SteadySeconds;
  if (!clocks_.utc) clocks_.utc = UtcNow;
  while (!server_.empty() && server_.back() == '/') server_.pop_back();
  // With no transport the server is dropped too, so the checks for an empty server_ cover both
  // cases.
  if (!transport_) server_.clear();
  const OnlineRecord& r = store_->Record();
  boards_.status = server_.empty() ? eng::OnlineBoards::Status::Off : eng::OnlineBoards::Status::Offline;
  // What was last seen stays on show until the server says otherwise.
  boards_.global = r.global;
  boards_.daily = r.daily;
  boards_.day = r.day;
  boards_.lastSync = r.lastSync;
  ShowRecord();
}

// Copies the record's player, outbox size and tickets into boards_; call it after changing one of
// them. The daily counts as ready only with a ticket for the current UTC day, and an earlier
// choice of it lapses when that ticket is used or the day turns.
void OnlineGamesService::ShowRecord() {
  const OnlineRecord& r = store_->Record();
  boards_.playerId = r.playerId;
  boards_.name = r.name;
  boards_.waiting = static_cast<int>(r.outbox.size());
  boards_.ticketsKept = static_cast<int>(r.tickets.size());
  const std::string today = clocks_.utc().substr(0, 10);
  boards_.dailyReady = std::any_of(r.tickets.begin(), r.tickets.end(),
                                   [&today](const Ticket& t) { return t.daily && t.day == today; });
  if (!boards_.dailyReady) boards_.dailyChosen = false;
}

void OnlineGamesService::Activate() {
  local_.Activate();
  if (server_.empty()) return;
  log_.Info("games: online service at " + server_);
  if (server_.rfind("http://", 0) == 0 && !Loopback(server_)) {
    log_.Error("games: " + server_ + " is plain http: this device's secret and its sign-in travel unencrypted");
  }
}

// With a server, done waits in authDone_ for the sign-in's outcome and the local service gets no
// callback, so the game hears one result. Setting authAsked_ is what lets Tick start its work.
void OnlineGamesService::Authenticate(Done done) {
  if (server_.empty()) {
    local_.Authenticate(std::move(done));
    return;
  }
  local_.Authenticate(nullptr);
  authDone_ = std::move(done);
  authAsked_ = true;
  SignIn();
}

bool OnlineGamesService::EnsureSecret() {
  OnlineRecord& r = store_->Record();
  if (OnlineRecord::ValidSecret(r.deviceSecret)) return true;
  // A secret that cannot be kept would make a new player at every launch.
  if (!store_->Writable()) return false;
  r.deviceSecret = RandomToken::Make(kSecretBytes);
  if (store_->Save()) return true;
  // Cleared again so the record never carries an identity that would be gone at the next launch; a
  // later call makes a new one.
  r.deviceSecret.clear();
  return false;
}

// Sends this device's secret to get a token. Returns at once while another sign-in or claim runs,
// whose answer then also serves a waiting authDone_.
void OnlineGamesService::SignIn() {
  if (authBusy_) return;
  if (!EnsureSecret()) {
    // The wall clock never reaches infinity, so Tick stops retrying a sign-in that cannot work.
    nextSignInAt_ = HUGE_VAL;
    Offline("this device's identity cannot be stored");
    if (authDone_) std::exchange(authDone_, nullptr)(false);
    return;
  }
  if (!claimAtSignIn_.empty()) {
    // The code is taken out before the claim is tried, so the SignIn that follows a refused claim
    // goes the ordinary way instead of claiming again. This must come before authBusy_ is set, or
    // ClaimLinkCode would turn itself away.
    ClaimLinkCode(std::exchange(claimAtSignIn_, ""));
    return;
  }
  authBusy_ = true;
  boards_.status = eng::OnlineBoards::Status::SigningIn;
  const json body = {{"deviceSecret", store_->Record().deviceSecret}};
  Send("POST", "/v1/auth/device", body.dump(), tuning_.signInTimeout, [this](const HttpResponse& r) { SignedIn(r, false); },
       false);
}

// Takes the answers of both sign-in and claim. A refused claim keeps an existing token, or falls
// back to an ordinary sign-in when there is none; a refused sign-in goes offline and waits for its
// backoff. Success stores the player and clears the send delay, so waiting reports go out at the
// next Tick.
void OnlineGamesService::SignedIn(const HttpResponse& r, bool claim) {
  authBusy_ = false;
  const auto s = r.Ok() ? answers::ParseSignIn(r.body) : std::nullopt;
  if (!s && claim) {
    log_.Error("games: the link code was not taken (" + std::to_string(r.status) + ")");
    if (token_.empty()) {
      SignIn();  // as this device's own player, as before
      // authDone_ is left waiting here: the fallback sign-in will answer it.
      return;
    }
    boards_.status = eng::OnlineBoards::Status::Online;
  } else if (!s) {
    ++signInFailures_;
    nextSignInAt_ = clocks_.wall() + Backoff(signInFailures_);
    Offline(r.status == 0 ? r.error : "sign-in answered " + std::to_string(r.status));
  } else {
    OnlineRecord& rec = store_->Record();
    // Compared before the record takes the new id, otherwise a change of player would go
    // unnoticed.
    if (s->playerId != rec.playerId) {
      // Somebody else's boards are not this player's.
      rec.global.clear();
      rec.daily.clear();
      boards_.global.clear();
      boards_.daily.clear();
    }
    token_ = s->token;
    rec.playerId = s->playerId;
    rec.name = s->name;
    boards_.status = eng::OnlineBoards::Status::Online;
    signInFailures_ = 0;
    sendFailures_ = 0;
    nextSendAt_ = 0;
    Synced();
    store_->Save();
    ShowRecord();
    log_.Info("games: signed in as " + s->name);
    AfterSignIn();
  }
  // Emptied before it is called, so a callback that authenticates again can set a new one without
  // losing it.
  if (authDone_) std::exchange(authDone_, nullptr)(s.has_value());
}

// Dropping the token is what sends Tick back to SignIn. The time of the next try is not touched
// here; a caller that wants a pause sets nextSignInAt_. The log line comes only on the change to
// offline.
void OnlineGamesService::Offline(const std::string& why) {
  token_.clear();
  if (boards_.status != eng::OnlineBoards::Status::Offline) log_.Info("games: offline: " + why);
  boards_.status = eng::OnlineBoards::Status::Offline;
}

void OnlineGamesService::AfterSignIn() {
  boardsDueAt_ = 0;
  FetchAchievements();
  TopUpTickets();
}

// Doubles with each failure, counted from 1, up to maxBackoff. With a base of 2 and a maximum of
// 300, the third failure waits 2 * 2^2 = 8 s, and the ninth 512 cut to 300. The exponent stops
// growing at ten failures.
double OnlineGamesService::Backoff(int failures) const {
  return std::min(tuning_.maxBackoff, tuning_.backoffBase * std::ldexp(1.0, std::min(failures, 10) - 1));
}

void OnlineGamesService::Send(const std::string& method, const std::string& path, std::string body, double timeout,
                              HttpTransport::Done done, bool auth) {
  HttpRequest r;
  r.method = method;
  r.url = server_ + path;
  r.body = std::move(body);
  r.timeoutSeconds = timeout;
  r.headers.emplace_back("Accept", "application/json");
  if (method != "GET") r.headers.emplace_back("Content-Type", "application/json");
  if (auth && !token_.empty()) r.headers.emplace_back("Authorization", "Bearer " + token_);
  transport_->Send(std::move(r), std::move(done));
}

void OnlineGamesService::Poll(double now) {
  local_.Poll(now);
  if (server_.empty() || !transport_) return;
  // Answers come before Tick, so the busy flags they clear let the next request leave in the same
  // Poll.
  transport_->Poll();
  Tick();
}

void OnlineGamesService::Tick() {
  if (!authAsked_) return;  // nothing goes out before the game's own sign-in
  const double wall = clocks_.wall();
  if (token_.empty()) {
    if (!authBusy_ && wall >= nextSignInAt_) SignIn();
    return;
  }
  // One report is under way at a time, so they reach the server in outbox order and the answer
  // concerns the head.
  if (!sendBusy_ && !store_->Record().outbox.empty() && wall >= nextSendAt_) SendHead();
  if (!boardsBusy_ && wall >= boardsDueAt_) FetchBoards();
}

// --- the outbox ---

void OnlineGamesService::Enqueue(const std::string& path, json body) {
  if (server_.empty()) return;
  const Outbox::Added added = Outbox::Add(store_->Record().outbox, path, std::move(body));
  if (added == Outbox::Added::Full) {
    log_.Error("games: " + std::to_string(Outbox::kMaxWaiting) + " reports already wait for the server; this one stays local");
    return;
  }
  if (!store_->Save()) log_.Error("games: a report could not be stored; it waits in memory only");
  ShowRecord();
}

// The callback captures a copy of the key, as the outbox may have changed by the time the answer
// comes.
void OnlineGamesService::SendHead() {
  const OnlineRecord::Outgoing& o = store_->Record().outbox.front();
  sendBusy_ = true;
  Send("POST", o.path, o.body, tuning_.requestTimeout, [this, key = o.key](const HttpResponse& r) { HeadAnswered(key, r); });
}

// Decides what becomes of the head: accepted reports are removed, an expired token or a passing
// failure keeps it for another try, and other refusals drop it.
void OnlineGamesService::HeadAnswered(const std::string& key, const HttpResponse& r) {
  sendBusy_ = false;
  OnlineRecord& rec = store_->Record();
  // The head is no longer the report this answer belongs to, so nothing may be removed on its
  // account.
  if (rec.outbox.empty() || rec.outbox.front().key != key) return;
  const double wall = clocks_.wall();
  const std::string path = rec.outbox.front().path;
  // A 2xx whose body is not the server's answer (a portal's page, a cut body) acknowledges
  // nothing: the report is sent again, and its key keeps it from counting twice.
  int64_t rank = -1;  // stays -1 unless this is an accepted score's answer
  if (r.Ok() && path == kScores) rank = answers::ParseScoreRank(r.body).value_or(-1);
  const auto progress = r.Ok() && path != kScores ? answers::ParseAchievement(r.body) : std::nullopt;
  if (rank >= 0 || progress.has_value()) {
    // Rank 0 also acknowledges the score and removes it from the outbox, but gives no rank to
    // show.
    if (rank > 0) {
      boards_.lastRunRank = rank;
      ++boards_.rankedRuns;
    }
    if (rank >= 0) boardsDueAt_ = 0;
    if (progress) KeepProgress(*progress);
    rec.outbox.erase(rec.outbox.begin());
    store_->Save();
    sendFailures_ = 0;
    Synced();
    ShowRecord();
    return;
  }
  if (r.status == 401) {
    // The token ran out: sign in again; the report waits.
    token_.clear();
    boards_.status = eng::OnlineBoards::Status::SigningIn;
    nextSignInAt_ = 0;
    return;
  }
  if (r.Ok() || r.status == 0 || r.status == 408 || r.status == 429 || r.status >= 500) {
    ++sendFailures_;
    // The longer wait wins: with Retry-After 30 and a backoff of 4 the next try is 30 s away.
    nextSendAt_ = wall + std::max(r.retryAfter, Backoff(sendFailures_));
    // Without a proper answer the connection itself is in doubt, so sign-in starts over after its
    // own backoff. A 408, 429 or 5xx leaves the token in place and delays just the outbox.
    if (r.status == 0 || r.Ok()) {
      ++signInFailures_;
      nextSignInAt_ = wall + Backoff(signInFailures_);
      Offline(r.Ok() ? "the answer was not the server's" : r.error);
    }
    return;
  }
  // The server will never take it: keeping it would hold back every report behind it.
  const std::string code = answers::ErrorCode(r.body);
  DropHead("refused with " + std::to_string(r.status) + (code.empty() ? "" : " " + code));
}

// The outbox must not be empty. The path is logged before the erase, which destroys the entry it
// is read from.
void OnlineGamesService::DropHead(const std::string& why) {
  OnlineRecord& rec = store_->Record();
  log_.Error("games: a report to " + rec.outbox.front().path + " was " + why + "; it stays local");
  rec.outbox.erase(rec.outbox.begin());
  store_->Save();
  ShowRecord();
}

// --- what the game reports ---

void OnlineGamesService::ReportProgress(const std::string& achievementId, double progress, Done done) {
  local_.ReportProgress(achievementId, progress, std::move(done));
  // Partial progress stays local: 99 sends nothing, 100 sends an unlock.
  if (progress >= 100.0) Enqueue(kUnlock, {{"id", ServerId(achievementId)}});
}

void OnlineGamesService::IncrementAchievement(const std::string& achievementId, int32_t steps, Done done) {
  local_.IncrementAchievement(achievementId, steps, std::move(done));
  // Nothing to tell the server about a run that broke none of these.
  if (steps > 0) Enqueue(kIncrement, {{"id", ServerId(achievementId)}, {"steps", std::min<int64_t>(steps, kMaxSteps)}});
}

// Queues the score with the run's ticket and replay, taken from RunEnded when it left one, else
// from runSource_. A run from neither counts as unranked and is kept locally only.
void OnlineGamesService::ReportScore(int64_t score, const std::string& leaderboardId, Done done) {
  local_.ReportScore(score, leaderboardId, std::move(done));
  if (server_.empty()) return;
  // Cleared as it is read, so it holds back one score only and the next run is queued normally.
  if (std::exchange(endedSent_, false)) {
    ended_.reset();
    return;  // today's challenge, already on its way
  }
  std::optional<RankedRun> run = std::exchange(ended_, std::nullopt);
  if (!run && runSource_) run = runSource_();
  boards_.lastRunUnranked = !run.has_value();
  if (!run) {
    log_.Info("games: the run had no ticket; its score stays local");
    return;
  }
  EnqueueScore(score, *run);
}

// Must come before the ReportScore of the same run. A daily run's score is queued here at once,
// and endedSent_ keeps ReportScore from queuing it a second time; other runs are just remembered
// for it.
void OnlineGamesService::RunEnded(int64_t score, std::optional<RankedRun> run) {
  ended_ = std::move(run);
  endedSent_ = false;
  boards_.lastRunDaily = ended_.has_value() && ended_->daily;
  if (server_.empty() || !boards_.lastRunDaily) return;
  EnqueueScore(score, *ended_);
  boards_.lastRunUnranked = false;
  endedSent_ = true;
}

void OnlineGamesService::EnqueueScore(int64_t score, const RankedRun& run) {
  json body = {{"ticket", run.ticketId}, {"replay", run.replay}, {"score", score}};
  if (run.daily) body["daily"] = true;
  Enqueue(kScores, std::move(body));
}

void OnlineGamesService::ChooseDailyRun() {
  // Refreshed first, because the UTC day may have changed since the ticket was last looked at.
  ShowRecord();
  boards_.dailyChosen = boards_.dailyReady;
}

void OnlineGamesService::ShowAchievementsUI() {
  local_.ShowAchievementsUI();
  if (!token_.empty()) FetchAchievements();
}

void OnlineGamesService::ShowLeaderboardUI() {
  local_.ShowLeaderboardUI();
  boardsDueAt_ = 0;
}

std::string OnlineGamesService::ServerId(const std::string& achievementId) const {
  const auto it = serverIds_.find(achievementId);
  return it == serverIds_.end() ? achievementId : it->second;
}

// Stores progress under the game's own id by searching the id map backwards, so
// AchievementProgress can look it up directly. An id without a mapping is kept as the server sent
// it.
void OnlineGamesService::KeepProgress(answers::Progress p) {
  for (const auto& [game, server] : serverIds_) {
    if (server == p.id) {
      p.id = game;
      break;
    }
  }
  serverProgress_[p.id] = p;
}

double OnlineGamesService::AchievementProgress(const std::string& achievementId) const {
  const double local = local_.AchievementProgress(achievementId);
  const auto it = serverProgress_.find(achievementId);
  if (it == serverProgress_.end()) return local;
  const answers::Progress& p = it->second;
  // One-step achievements count 100 when done, as the game reports them.
  const double server = p.total <= 1 ? (p.unlocked ? 100.0 : 0.0) : static_cast<double>(p.steps);
  return std::max(local, server);
}

// --- boards, achievements, tickets ---

void OnlineGamesService::FetchBoards() {
  // Stays set across both requests: the daily board is asked for only once the global one has
  // arrived, and its answer clears the flag.
  boardsBusy_ = true;
  // Set at the start, so a failed fetch also waits out the refresh period instead of being
  // repeated at each Tick.
  boardsDueAt_ = clocks_.wall() + tuning_.boardRefresh;
  Send("GET", "/v1/boards/global?top=10&around=2", "", tuning_.requestTimeout, [this](const HttpResponse& r) {
    const auto board = r.Ok() ? answers::ParseBoard(r.body, store_->Record().playerId, kWorldShown) : std::nullopt;
    if (!board) {
      boardsBusy_ = false;
      if (r.status == 0) Offline(r.error);
      return;
    }
    boards_.global = board->rows;
    const std::string day = clocks_.utc().substr(0, 10);
    Send("GET", "/v1/boards/daily?day=" + day + "&top=10&around=2", "", tuning_.requestTimeout,
         [this, day](const HttpResponse& d) {
           boardsBusy_ = false;
           const auto daily = d.Ok() ? answers::ParseBoard(d.body, store_->Record().playerId, kDailyShown) : std::nullopt;
           if (daily) {
             boards_.daily = daily->rows;
             boards_.day = daily->day.empty() ? day : daily->day;
           }
           // Reached even when the daily answer was no use: the global board is new, and the daily
           // rows shown before stay.
           Synced();
           OnlineRecord& rec = store_->Record();
           rec.global = boards_.global;
           rec.daily = boards_.daily;
           rec.day = boards_.day;
           store_->Save();
         });
  });
}

void OnlineGamesService::FetchAchievements() {
  Send("GET", "/v1/achievements", "", tuning_.requestTimeout, [this](const HttpResponse& r) {
    const auto list = r.Ok() ? answers::ParseAchievements(r.body) : std::nullopt;
    // A failed fetch leaves the progress already known untouched.
    if (!list) return;
    for (const auto& p : *list) KeepProgress(p);
  });
}

void OnlineGamesService::DropExpiredTickets() {
  auto& tickets = store_->Record().tickets;
  const std::string now = clocks_.utc();
  const std::string today = now.substr(0, 10);
  const auto stale = [&](const Ticket& t) {
    // Times are compared as text, which needs expiresAt in the same form as clocks_.utc. A daily
    // ticket also goes stale when its UTC day is over.
    return (!t.expiresAt.empty() && t.expiresAt <= now) || (t.daily && t.day != today);
  };
  const size_t before = tickets.size();
  tickets.erase(std::remove_if(tickets.begin(), tickets.end(), stale), tickets.end());
  if (tickets.size() != before) store_->Save();
}

// Refills in two rounds, plain tickets first. If kTicketsKept were 3 and one plain ticket were
// left, it would ask for 2 plain ones, then its answer would call this again and ask for 1 daily.
// It does nothing while a request is out or without a token.
void OnlineGamesService::TopUpTickets() {
  if (ticketsBusy_ || token_.empty()) return;
  DropExpiredTickets();
  const auto& tickets = store_->Record().tickets;
  const int plain = static_cast<int>(std::count_if(tickets.begin(), tickets.end(), [](const Ticket& t) { return !t.daily; }));
  const bool daily = std::any_of(tickets.begin(), tickets.end(), [](const Ticket& t) { return t.daily; });
  if (plain >= kTicketsKept && daily) return;
  const json body = {{"count", plain >= kTicketsKept ? 1 : kTicketsKept - plain}, {"daily", plain >= kTicketsKept}};
  ticketsBusy_ = true;
  Send("POST", "/v1/tickets", body.dump(), tuning_.requestTimeout, [this](const HttpResponse& r) {
    ticketsBusy_ = false;
    const auto got = r.Ok() ? answers::ParseTickets(r.body) : std::nullopt;
    // An empty or failed answer ends the chain here, so the server is not asked again straight
    // away.
    if (!got || got->empty()) return;
    auto& kept = store_->Record().tickets;
    for (const Ticket& t : *got) {
      // The extra place is for the daily ticket beside the plain ones.
      if (kept.size() < static_cast<size_t>(kTicketsKept + 1)) kept.push_back(t);
    }
    store_->Save();
    ShowRecord();
    TopUpTickets();  // the daily one comes second
  });
}

// Removes the ticket from the store before handing it out, so a restart does not offer it again.
// With none of the asked kind it returns nullopt; otherwise a replacement is requested at once if
// signed in.
std::optional<OnlineGamesService::Ticket> OnlineGamesService::TakeTicket(bool daily) {
  DropExpiredTickets();
  auto& tickets = store_->Record().tickets;
  const auto it = std::find_if(tickets.begin(), tickets.end(), [daily](const Ticket& t) { return t.daily == daily; });
  if (it == tickets.end()) return std::nullopt;
  Ticket t = *it;
  tickets.erase(it);
  store_->Save();
  ShowRecord();
  TopUpTickets();
  return t;
}

// --- linking devices ---

void OnlineGamesService::RequestLinkCode() {
  if (token_.empty()) return;
  Send("POST", "/v1/link/code", "{}", tuning_.requestTimeout, [this](const HttpResponse& r) {
    // The code appears in boards_.linkCode when the answer comes; a failure leaves the previous
    // value.
    if (auto code = r.Ok() ? answers::ParseLinkCode(r.body) : std::nullopt) boards_.linkCode = *code;
  });
}

// Needs no token, as the secret in the body identifies the device. It does nothing while a sign-in
// is running; the answer goes to SignedIn, which treats success like an ordinary sign-in.
void OnlineGamesService::ClaimLinkCode(const std::string& code) {
  if (server_.empty() || authBusy_ || code.empty() || code.size() > 16 || !EnsureSecret()) return;
  authBusy_ = true;
  boards_.status = eng::OnlineBoards::Status::SigningIn;
  const json body = {{"deviceSecret", store_->Record().deviceSecret}, {"code", code}};
  Send("POST", "/v1/link/claim", body.dump(), tuning_.signInTimeout, [this](const HttpResponse& r) { SignedIn(r, true); },
       false);
}

// --- exit ---

void OnlineGamesService::Drain(double seconds) {
  if (server_.empty()) return;
#ifdef __EMSCRIPTEN__
  // The page's answers come from its event loop, which waiting here would stop; the page
  // goes on running, and whatever is unsent waits in the outbox.
  (void)seconds;
  transport_->Poll();
  return;
#endif
  const double deadline = clocks_.wall() + seconds;
  for (;;) {
    transport_->Poll();
    Tick();
    // Without this the loop would end between one report's answer and the sending of the next. A
    // head still in its backoff does not count, so exit does not wait for it.
    const bool sendable = !token_.empty() && !store_->Record().outbox.empty() && clocks_.wall() >= nextSendAt_;
    if (transport_->InFlight() == 0 && !sendable) return;
    // What has not been acknowledged by now remains in the outbox.
    if (clocks_.wall() >= deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Changes memory only; the time reaches the disk with the next Save.
void OnlineGamesService::Synced() {
  boards_.lastSync = clocks_.utc();
  store_->Record().lastSync = boards_.lastSync;
}

// Builds a JSON view of boards_ without asking the server; a run without a rank shows as null
// rather than 0.
json OnlineGamesService::Describe() const {
  json out = {{"status", eng::OnlineBoards::StatusName(boards_.status)},
              {"server", server_},
              {"playerId", boards_.playerId},
              {"name", boards_.name},
              {"waiting", boards_.waiting},
              {"lastSync", boards_.lastSync},
              {"global", Rows(boards_.global)},
              {"daily", {{"day", boards_.day}, {"rows", Rows(boards_.daily)}}},
              {"lastRunRank", boards_.lastRunRank > 0 ? json(boards_.lastRunRank) : json(nullptr)},
              {"lastRunLocal", boards_.lastRunUnranked},
              {"tickets", boards_.ticketsKept},
              {"dailyReady", boards_.dailyReady},
              {"lastRunDaily", boards_.lastRunDaily},
              {"linkCode", boards_.linkCode}};
  return out;
}

}  // namespace backend
