/*
 * Runs one set of checks on the store against both backends: sign-in, sessions, ranking, tickets
 * with their kept answers, achievements, deletion, bans, daily seeds and link codes. The static
 * helpers build the data: a player is signed in first, then Submit adds a ticket for that player
 * and spends it on a score. Times are plain numbers passed in by the tests, so expiry is checked
 * to the exact tick without waiting. Where a result must come from the shared data and not from
 * one object's memory, the test reads it through a second store from Reopen.
 */
#include "StoreFixture.h"

#include "common/Time.h"

namespace servertest {

using namespace server;

// The device hash is made from the id ("hash-a" for "a"), so a test can sign the same device in
// again later. Without a name the player gets "N" and the id, as in "Nd".
static Player MakePlayer(Store& store, const std::string& id, const std::string& name = "") {
  return store.SignInDevice("hash-" + id, {id, name.empty() ? "N" + id : name, false}, 1000);
}

static Ticket MakeTicket(Store& store, const std::string& id, const std::string& player, bool daily = false) {
  Ticket t{id, player, 7, daily, "2026-12-25", 1000, 1000 + 86400000, false};
  store.AddTickets({t});
  return t;
}

// Adds a fresh ticket and spends it at once. The idempotency key follows from the ticket ("key-t1"
// for "t1"), which lets tests look the answer up with FindAnswer. The callback receives the best
// score the store settled on, so the kept body shows that value and not merely the submitted one.
static WriteOutcome Submit(Store& store, const std::string& player, const std::string& ticket, std::int64_t score,
                           std::vector<std::string> boards = {"global"}) {
  MakeTicket(store, ticket, player);
  return store.WriteScore({player, ticket, "key-" + ticket, score, true, boards, 2000, [](std::int64_t best) {
                             return StoredAnswer{200, "{\"best\":" + std::to_string(best) + "}"};
                           }});
}

TEST_P(StoreTest, DeviceSignInMakesOnePlayerAndSessionsExpire) {
  Player first = store->SignInDevice("dev", {"p1", "Alpha", false}, 1000);
  // The second sign-in offers another id and name for a known device; both are ignored and the
  // stored player comes back.
  Player again = store->SignInDevice("dev", {"p2", "Beta", false}, 1000);
  EXPECT_EQ(first.id, "p1");
  EXPECT_EQ(again.id, "p1");
  EXPECT_EQ(again.name, "Alpha");
  store->AddSession("tok", "p1", 5000);
  EXPECT_TRUE(store->SessionPlayer("tok", 4999).has_value());
  // The expiry time itself is already too late: 4999 is accepted and 5000 is not.
  EXPECT_FALSE(store->SessionPlayer("tok", 5000).has_value());
  EXPECT_FALSE(store->SessionPlayer("other", 10).has_value());
}

TEST_P(StoreTest, BoardsRankByScoreThenByWhoReachedItFirst) {
  // Writes in order; the board after them, best first.
  struct Write { const char* player; std::int64_t score; };
  // Five players, seven writes. The later 40 must neither lower a's 50 nor cost a the earlier
  // place before c; d climbs from 10 to 90; b and e tie at 80, and b was there first.
  const Write writes[] = {{"a", 50}, {"b", 80}, {"c", 50}, {"d", 10}, {"a", 40}, {"d", 90}, {"e", 80}};
  for (auto& w : writes) MakePlayer(*store, w.player);
  int n = 0;
  for (auto& w : writes) ASSERT_EQ(Submit(*store, w.player, "t" + std::to_string(n++), w.score), WriteOutcome::Written);
  const std::pair<const char*, std::int64_t> expected[] = {{"d", 90}, {"b", 80}, {"e", 80}, {"a", 50}, {"c", 50}};
  // Up to ten rows from the top, seen by c, with one neighbour on each side.
  BoardPage page = store->ReadBoard("global", 10, "c", 1);
  ASSERT_EQ(page.total, 5);
  ASSERT_EQ(page.top.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(page.top[i].playerId, expected[i].first) << i;
    EXPECT_EQ(page.top[i].score, expected[i].second) << i;
    EXPECT_EQ(page.top[i].rank, std::int64_t(i + 1));
  }
  EXPECT_EQ(page.top[0].name, "Nd");
  ASSERT_TRUE(page.me);
  EXPECT_EQ(page.me->rank, 5);
  ASSERT_EQ(page.around.size(), 2u);  // rank 4 and 5: nothing below the last
  EXPECT_EQ(page.around[0].playerId, "a");
  EXPECT_EQ(page.around[1].playerId, "c");
  EXPECT_EQ(store->ReadBoard("global", 2, "", 2).top.size(), 2u);
  // A player without a score on the board gets no row of their own, while the top is still
  // returned.
  EXPECT_FALSE(store->ReadBoard("global", 2, "nobody", 2).me);
  EXPECT_EQ(store->ReadBoard("daily:2026-12-25", 10, "a", 2).total, 0);
}

TEST_P(StoreTest, ATicketIsSpentOnceAndTheAnswerKept) {
  MakePlayer(*store, "a");
  ASSERT_EQ(Submit(*store, "a", "t1", 30, {"global", "day:2026-12-25"}), WriteOutcome::Written);
  // A new key does not revive a spent ticket. The refused write leaves no trace: no answer is kept
  // under "other-key" and the best stays 30, not 99.
  EXPECT_EQ(store->WriteScore({"a", "t1", "other-key", 99, true, {"global"}, 3000,
                               [](std::int64_t) { return StoredAnswer{200, "{}"}; }}),
            WriteOutcome::TicketSpent);
  auto answer = store->FindAnswer("a", "key-t1");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->body, "{\"best\":30}");
  EXPECT_FALSE(store->FindAnswer("a", "other-key"));
  EXPECT_EQ(store->Rank("global", "a")->score, 30);
  EXPECT_EQ(store->Rank("day:2026-12-25", "a")->rank, 1);
  // A lower score keeps the best; the answer says so.
  ASSERT_EQ(Submit(*store, "a", "t2", 20), WriteOutcome::Written);
  EXPECT_EQ(store->FindAnswer("a", "key-t2")->body, "{\"best\":30}");
  EXPECT_TRUE(store->FindTicket("t2")->used);
}

// Two requests with one idempotency key and different tickets, both past the service's look-up:
// the second keeps nothing, its ticket stays unspent, and the first answer stands.
TEST_P(StoreTest, AKeyAlreadyAnsweredKeepsNothingOfASecondWrite) {
  MakePlayer(*store, "a");
  ASSERT_EQ(Submit(*store, "a", "t1", 30), WriteOutcome::Written);
  MakeTicket(*store, "t2", "a");
  EXPECT_EQ(store->WriteScore({"a", "t2", "key-t1", 99, true, {"global"}, 3000,
                               [](std::int64_t) { return StoredAnswer{200, "{\"best\":99}"}; }}),
            WriteOutcome::KeyTaken);
  EXPECT_EQ(store->FindAnswer("a", "key-t1")->body, "{\"best\":30}");
  EXPECT_FALSE(store->FindTicket("t2")->used);
  EXPECT_EQ(store->Rank("global", "a")->score, 30);
}

TEST_P(StoreTest, AchievementStepsCountOncePerClientIdAndStopAtTheTotal) {
  MakePlayer(*store, "a");
  EXPECT_EQ(store->AddSteps("a", "white", "c1", 100, 250, 1).steps, 100);
  // The same client id again, as after a retried request, adds nothing.
  EXPECT_EQ(store->AddSteps("a", "white", "c1", 100, 250, 1).steps, 100);
  EXPECT_FALSE(store->AddSteps("a", "white", "c2", 100, 250, 1).unlocked);
  // c1 and c2 made 200; another 100 would give 300, but the count stops at the total of 250 and
  // the achievement unlocks.
  Achievement done = store->AddSteps("a", "white", "c3", 100, 250, 1);
  EXPECT_EQ(done.steps, 250);
  EXPECT_TRUE(done.unlocked);
  // Adding zero steps still creates the entry, which is why two achievements are listed below.
  EXPECT_EQ(store->AddSteps("a", "gold", "c4", 0, 50, 1).steps, 0);
  EXPECT_EQ(store->Achievements("a").size(), 2u);
}

TEST_P(StoreTest, DeletingAPlayerTakesEverythingOfTheirs) {
  MakePlayer(*store, "a");
  MakePlayer(*store, "b");
  Submit(*store, "a", "t1", 90);
  Submit(*store, "b", "t2", 10);
  // The expiry lies far beyond the time 1 asked about below, so only the deletion can explain the
  // missing session.
  store->AddSession("tok-a", "a", 1e12);
  store->AddSteps("a", "white", "c1", 5, 250, 1);
  EXPECT_TRUE(store->DeletePlayer("a"));
  EXPECT_FALSE(store->FindPlayer("a"));
  EXPECT_FALSE(store->SessionPlayer("tok-a", 1));
  EXPECT_FALSE(store->FindTicket("t1"));
  EXPECT_TRUE(store->Achievements("a").empty());
  BoardPage page = store->ReadBoard("global", 10, "b", 2);
  // With a's 90 gone, b moves up from rank 2 to rank 1.
  EXPECT_EQ(page.total, 1);
  EXPECT_EQ(page.me->rank, 1);
  // The same device signs in as a new player.
  EXPECT_EQ(store->SignInDevice("hash-a", {"a2", "New", false}, 5).id, "a2");
  // The id is already gone, and the new player on that device has another one, so there is nothing
  // left to delete.
  EXPECT_FALSE(store->DeletePlayer("a"));
}

TEST_P(StoreTest, RemovedScoresAndBansAreSeenByEveryInstance) {
  MakePlayer(*store, "a");
  MakePlayer(*store, "b");
  Submit(*store, "a", "t1", 90);
  Submit(*store, "b", "t2", 10);
  store->AddSession("tok-a", "a", 1e12);
  // Changes go in through one instance and are read through the other, so a value that an instance
  // merely remembered would fail here.
  auto other = Reopen();
  EXPECT_EQ(other->ReadBoard("global", 10, "", 0).total, 2);
  EXPECT_TRUE(other->RemoveScores("a"));
  EXPECT_TRUE(other->SetBanned("a", true));
  EXPECT_EQ(other->ReadBoard("global", 10, "b", 0).me->rank, 1);
  EXPECT_TRUE(store->FindPlayer("a")->banned);
  // The session was opened before the ban and has not expired; the ban alone makes it invalid.
  EXPECT_FALSE(store->SessionPlayer("tok-a", 1));
  EXPECT_FALSE(store->SetBanned("nobody", true));
}

TEST_P(StoreTest, TheFirstDailySeedOfferedWins) {
  EXPECT_EQ(store->DailySeed("2026-12-25", 11), 11u);
  // The second offer, made through another instance, gets the first seed back: 11, not 22.
  EXPECT_EQ(Reopen()->DailySeed("2026-12-25", 22), 11u);
  // The largest unsigned 32-bit value must come back unchanged, which a signed 32-bit column could
  // not hold.
  EXPECT_EQ(store->DailySeed("2026-12-26", 4294967295u), 4294967295u);
}

TEST_P(StoreTest, ALinkCodeMovesADeviceOnceBeforeItExpires) {
  MakePlayer(*store, "a");
  store->AddLinkCode("code", "a", 5000);
  // A claim at the expiry time is refused but does not use up the code, since the same device
  // succeeds with it at 4000 on the next line.
  EXPECT_FALSE(store->ClaimLinkCode("code", "dev2", 5000));
  EXPECT_EQ(store->ClaimLinkCode("code", "dev2", 4000)->id, "a");
  EXPECT_FALSE(store->ClaimLinkCode("code", "dev3", 4000));
  // The claim tied dev2 to player a, so the offered id "x" is ignored.
  EXPECT_EQ(store->SignInDevice("dev2", {"x", "X", false}, 1).id, "a");
}

TEST_P(StoreTest, TheRankIndexIsBuiltAgainFromTheDatabase) {
  for (int i = 0; i < 50; ++i) {
    MakePlayer(*store, "p" + std::to_string(i));
    // Fifty players share the 23 values 0 to 22, so every score occurs at least twice and the
    // rebuilt index must restore the order within ties too.
    Submit(*store, "p" + std::to_string(i), "t" + std::to_string(i), (i * 37) % 23);
  }
  BoardPage before = store->ReadBoard("global", 10, "p7", 3);
  store->RebuildRanks();
  if (GetParam() == Backend::Postgres) TestServers::instance().FlushRedis();  // the index lost
  BoardPage after = Reopen()->ReadBoard("global", 10, "p7", 3);
  ASSERT_EQ(after.total, 50);
  ASSERT_EQ(after.top.size(), before.top.size());
  for (std::size_t i = 0; i < before.top.size(); ++i) EXPECT_EQ(after.top[i].playerId, before.top[i].playerId);
  EXPECT_EQ(after.me->rank, before.me->rank);
  // p7 scores 6, far enough from both ends to have three neighbours on each side; with p7 itself
  // that makes seven rows, and p7 stands at index 3.
  ASSERT_EQ(after.around.size(), 7u);
  EXPECT_EQ(after.around[3].playerId, "p7");
}

// Each test runs once per backend, with the backend's name added to the test name. The PostgreSQL
// runs skip themselves in SetUp when the servers are not up.
INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace servertest
