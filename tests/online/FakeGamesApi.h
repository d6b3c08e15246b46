/*
 * Routes each request through one function that works on plain maps under a single mutex and
 * builds a JSON reply. A sign-in turns a device secret into a token, the token leads to a player,
 * and tickets and link codes belong to that player. Writes pass through a store of earlier
 * answers, so a repeated key gets its first reply back. Tests steer it with the two hooks and read
 * back the paths requested and the writes accepted.
 */
#pragma once
// The games server's API as the client sees it, kept in memory, for tests that drive the
// online service over real HTTP on loopback: device sign-in, tickets, scores with their
// idempotency keys, the boards and achievements. A hook can make any answer misbehave.
#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/LoopbackServer.h"

namespace test {

class FakeGamesApi {
 public:
  using Reply = LoopbackServer::Reply;
  using Request = LoopbackServer::Request;
  // One write that was carried out. Refused writes and repeats of a known key leave no entry.
  struct Accepted {
    std::string path, key;
    nlohmann::json body;
  };

  // Consulted first: an answer here replaces the API's own.
  std::function<std::optional<Reply>(const Request&)> misbehave;
  // Runs on the API's own answer, after its work is done: the write happened, the client
  // may never hear of it.
  std::function<void(const Request&, Reply&)> spoil;

  // The handler holds a pointer to this object, which must therefore outlive the server using it.
  // A reply from misbehave skips Answer, so such a request changes nothing and is not counted by
  // Requests.
  LoopbackServer::Handler Handler() {
    return [this](const Request& r) {
      if (misbehave) {
        if (auto m = misbehave(r)) return *m;
      }
      Reply reply = Answer(r);
      // Answer has released the mutex by now, so the hook may itself call accepted() or
      // Requests().
      if (spoil) spoil(r, reply);
      return reply;
    };
  }

  std::vector<Accepted> accepted() {
    std::lock_guard<std::mutex> lock(mutex_);
    return accepted_;
  }
  // Counts refused requests too. Paths are stored without their query, so a prefix with a '?' in
  // it finds nothing.
  int Requests(const std::string& pathPrefix) {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const auto& p : seen_) n += p.rfind(pathPrefix, 0) == 0 ? 1 : 0;
    return n;
  }
  // A score straight into the board, as another player's.
  void AddPlayer(const std::string& name, int64_t score) {
    std::lock_guard<std::mutex> lock(mutex_);
    Player& p = NewPlayer("seeded-" + name);
    p.name = name;
    p.best = score;
    p.reachedAt = ++clock_;
  }

 private:
  // A best of -1 means no score yet and keeps the player off the boards, while a score of 0 is
  // ranked. reachedAt breaks ties: of two equal scores the one reached first stands higher.
  struct Player {
    std::string id, name;
    int64_t best = -1;
    long reachedAt = 0;
    std::map<std::string, int64_t> steps;
  };

  static Reply Json(int status, const nlohmann::json& body) {
    Reply r;
    r.status = status;
    r.body = body.dump();
    return r;
  }
  static Reply Error(int status, const std::string& code) {
    return Json(status, {{"error", {{"code", code}, {"message", code}}}});
  }

  Player& NewPlayer(const std::string& secret) {
    // The size is read before the insertion here and after it for the name, so the first player is
    // p1 and Ninja 1.
    const std::string id = "p" + std::to_string(players_.size() + 1);
    Player& p = players_[id];
    p.id = id;
    p.name = "Ninja " + std::to_string(players_.size());
    secrets_[secret] = id;
    return p;
  }

  // Null when the header is absent, is not a Bearer token or holds an unknown one. The header name
  // is looked up in lower case. The pointer survives later sign-ups, as a std::map does not move
  // its elements.
  Player* Authed(const Request& r) {
    const auto it = r.headers.find("authorization");
    if (it == r.headers.end() || it->second.rfind("Bearer ", 0) != 0) return nullptr;
    const auto t = tokens_.find(it->second.substr(7));
    return t == tokens_.end() ? nullptr : &players_[t->second];
  }

  Reply SignIn(const std::string& playerId) {
    // A new token for each sign-in; the player's earlier tokens go on working.
    const std::string token = "tok" + std::to_string(++clock_);
    tokens_[token] = playerId;
    const Player& p = players_[playerId];
    return Json(200, {{"playerId", p.id}, {"name", p.name}, {"token", token}, {"expiresAt", "2099-01-01T00:00:00Z"}});
  }

  std::vector<const Player*> Ranked() {
    std::vector<const Player*> list;
    for (const auto& [id, p] : players_) {
      if (p.best >= 0) list.push_back(&p);
    }
    std::sort(list.begin(), list.end(), [](const Player* a, const Player* b) {
      return a->best != b->best ? a->best > b->best : a->reachedAt < b->reachedAt;
    });
    return list;
  }

  // Ranks start at 1; 0 means the player has no score on the board.
  int64_t RankOf(const std::string& id) {
    const auto list = Ranked();
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i]->id == id) return static_cast<int64_t>(i + 1);
    }
    return 0;
  }

  Reply Board(const Player* me) {
    const auto list = Ranked();
    nlohmann::json top = nlohmann::json::array(), around = nlohmann::json::array();
    const auto row = [&](size_t i) {
      return nlohmann::json{{"rank", i + 1}, {"playerId", list[i]->id}, {"name", list[i]->name}, {"score", list[i]->best}};
    };
    for (size_t i = 0; i < list.size() && i < 10; ++i) top.push_back(row(i));
    nlohmann::json mine = nullptr;
    if (me != nullptr && me->best >= 0) {
      const size_t at = static_cast<size_t>(RankOf(me->id) - 1);
      mine = {{"rank", at + 1}, {"score", me->best}};
      // Two rows on either side of the player, cut at the ends of the list. For rank 5, at is 4
      // and ranks 3 to 7 are sent. The test for at >= 2 keeps the unsigned subtraction from
      // wrapping for the first two ranks.
      for (size_t i = at >= 2 ? at - 2 : 0; i < list.size() && i <= at + 2; ++i) around.push_back(row(i));
    }
    return Json(200, {{"board", "global"}, {"total", list.size()}, {"top", top}, {"me", mine}, {"around", around}});
  }

  // Idempotent writes: the same key answers what it answered first and changes nothing.
  Reply Once(const std::string& path, const std::string& key, const nlohmann::json& body,
             const std::function<Reply()>& apply) {
    // Only the key is compared, not the path or the body, so scores and achievements share one set
    // of keys.
    const auto it = answers_.find(key);
    if (it != answers_.end()) return it->second;
    const Reply r = apply();
    // Errors are not stored, so a refused write can be tried again with the same key.
    if (r.status < 300) {
      answers_[key] = r;
      accepted_.push_back({path, key, body});
    }
    return r;
  }

  Reply Answer(const Request& r) {
    // Held for the whole request. The private helpers touch the maps without locking and must be
    // called from here or under the same lock; taking it twice would deadlock.
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string path = r.target.substr(0, r.target.find('?'));
    seen_.push_back(path);
    // An empty body counts as {}, so requests without one pass. With exceptions off, broken JSON
    // yields a value that is not an object and ends in the 400 below.
    const nlohmann::json body = nlohmann::json::parse(r.body.empty() ? "{}" : r.body, nullptr, false);
    if (!body.is_object()) return Error(400, "bad_request");
    if (path == "/v1/auth/device") {
      const std::string secret = body.value("deviceSecret", "");
      if (secret.size() < 43) return Error(400, "bad_request");
      const auto it = secrets_.find(secret);
      // A known secret leads back to the same player; a new one creates a player.
      return SignIn(it != secrets_.end() ? it->second : NewPlayer(secret).id);
    }
    if (path == "/v1/link/claim") {
      const auto code = codes_.find(body.value("code", ""));
      if (code == codes_.end()) return Error(404, "not_found");
      // Copied before the erase, which would invalidate the iterator. The code works once, and
      // from then on this device's secret signs in as the player who issued it.
      const std::string id = code->second;
      codes_.erase(code);
      secrets_[body.value("deviceSecret", "")] = id;
      return SignIn(id);
    }
    // Answered before the token check, so a client that is not signed in still gets the board,
    // with "me" null.
    if (path.rfind("/v1/boards/", 0) == 0) return Board(Authed(r));
    Player* me = Authed(r);
    if (me == nullptr) return Error(401, "unauthorized");
    if (path == "/v1/link/code") {
      const std::string code = "ABCD-" + std::to_string(1000 + clock_++);
      codes_[code] = me->id;
      return Json(200, {{"code", code}, {"expiresAt", "2099-01-01T00:00:00Z"}});
    }
    if (path == "/v1/tickets") {
      nlohmann::json list = nlohmann::json::array();
      for (int i = 0; i < body.value("count", 1); ++i) {
        // Drawn from the shared counter, which keeps ids unique; the seed is the same number, so
        // ticket t7 has seed 7.
        const std::string id = "t" + std::to_string(++clock_);
        tickets_[id] = me->id;
        list.push_back({{"id", id}, {"seed", clock_}, {"daily", body.value("daily", false)}, {"day", "2026-12-25"},
                        {"issuedAt", "2026-12-25T00:00:00Z"}, {"expiresAt", "2099-01-01T00:00:00Z"}});
      }
      return Json(200, {{"tickets", list}});
    }
    if (path == "/v1/scores") {
      // The ticket is checked inside the write, not before it. A client that repeats a score whose
      // reply was lost gets the stored 200, although its ticket is already used up.
      return Once(path, body.value("idempotencyKey", ""), body, [&] {
        const auto t = tickets_.find(body.value("ticket", ""));
        if (t == tickets_.end() || t->second != me->id) return Error(422, "ticket_invalid");
        tickets_.erase(t);
        const int64_t score = body.value("score", int64_t{0});
        // An equal score changes nothing, so the player keeps the earlier time and the better
        // place in a tie.
        if (score > me->best) {
          me->best = score;
          me->reachedAt = ++clock_;
        }
        return Json(200, {{"accepted", true}, {"score", score}, {"best", me->best}, {"global", {{"rank", RankOf(me->id)}}},
                          {"daily", nullptr}});
      });
    }
    if (path == "/v1/achievements") {
      nlohmann::json list = nlohmann::json::array();
      for (const auto& [id, steps] : me->steps) list.push_back({{"id", id}, {"steps", steps}, {"total", 50}, {"unlocked", steps >= 50}});
      return Json(200, {{"achievements", list}});
    }
    if (path == "/v1/achievements/increment" || path == "/v1/achievements/unlock") {
      return Once(path, body.value("clientId", ""), body, [&] {
        const std::string id = body.value("id", "");
        int64_t& steps = me->steps[id];
        // The last letter tells unlock from increment. Unlock raises the steps to at least 1 and
        // does not lower a higher count; increment adds without a cap, so 45 and 8 give 53 of 50,
        // unlocked.
        steps = path.back() == 'k' ? std::max<int64_t>(steps, 1) : steps + body.value("steps", int64_t{0});
        const int64_t total = path.back() == 'k' ? 1 : 50;
        return Json(200, {{"id", id}, {"steps", steps}, {"total", total}, {"unlocked", steps >= total}});
      });
    }
    return Error(404, "not_found");
  }

  // Guards all the members below.
  std::mutex mutex_;
  // A counter, not a time. It makes tokens, tickets and codes unique and puts scores in the order
  // they were reached.
  long clock_ = 0;
  std::map<std::string, Player> players_;
  // Each maps its key to a player id.
  std::map<std::string, std::string> secrets_, tokens_, tickets_, codes_;
  std::map<std::string, Reply> answers_;
  std::vector<Accepted> accepted_;
  std::vector<std::string> seen_;
};

}  // namespace test
