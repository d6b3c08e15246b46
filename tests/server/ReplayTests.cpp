// Scores checked by the game's own verifier: a run the game recorded is played again by the
// server and taken only as it played; a claim it does not reproduce is refused and counted.
#include "ServerFixture.h"

#include "services/VerifierPool.h"

#include <fstream>
#include <iterator>

namespace servertest {

namespace {

// Encodes without '=' padding. The single byte 'M' (77) first gives 77 >> 2 = 19, 'T', then its
// last two bits shifted up to 16, 'Q', so the result is "TQ".
std::string Base64Url(const std::string& bytes) {
  static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  std::uint32_t bits = 0;
  int held = 0;
  for (unsigned char c : bytes) {
    // Old bits fall off the top, which does no harm: at most 12 are still waiting to be written,
    // and the mask below drops the rest.
    bits = (bits << 8) | c;
    held += 8;
    while (held >= 6) out.push_back(digits[(bits >> (held -= 6)) & 63]);
  }
  // One or two bytes beyond a multiple of three leave 2 or 4 bits, which are filled up with zeros
  // on the right.
  if (held > 0) out.push_back(digits[(bits << (6 - held)) & 63]);
  return out;
}

// The usual CRC-32, bit by bit. It lets the test alter a recorded replay and still give it a
// matching checksum.
std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xffffffffu;
  for (unsigned char c : bytes) {
    crc ^= c;
    // `0u - (crc & 1u)` is all ones when the lowest bit is set and zero otherwise, so the
    // polynomial is applied only for a set bit.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Reads the lowest byte first: 01 02 00 00 gives 513. The caller makes sure that four bytes follow
// `at`. Without the cast to unsigned, a byte above 0x7f would spread its sign over the higher
// bits.
std::uint32_t GetU32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | std::uint8_t(bytes[at + std::size_t(i)]);
  return value;
}

// The inverse of GetU32, in the same byte order; it overwrites four bytes and never lengthens the
// string.
void PutU32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xff);
}

// One run of the game's bot, recorded by the game itself.
struct Recorded {
  // `why` is empty when the recording worked; otherwise it says what went wrong, and `bytes` must
  // not be used.
  std::string bytes, why;
};

// The game runs once, on the first call, and every later call gets the same result, a failed one
// included.
const Recorded& RecordedRun() {
  static const Recorded run = [] {
    Recorded r;
    std::string dir = MakeTempDir("shardwick-replay-");
    std::string file = dir + "/run.rep";
    int code = RunToEnd({SHARDWICK_GAME_BINARY, "--headless", "--autoplay", "--seed", "3", "--seconds", "20",
                         "--data-dir", dir + "/data", "--record", file},
                        dir + "/game.log");
    std::ifstream in(file, std::ios::binary);
    r.bytes.assign(std::istreambuf_iterator<char>(in), {});
    // The game's log is read here because the next line deletes the folder it lies in.
    if (code != 0 || r.bytes.size() < 16) r.why = "the game did not record a run: " + ReadFile(dir + "/game.log").substr(0, 300);
    std::filesystem::remove_all(dir);
    return r;
  }();
  return run;
}

}  // namespace

class ReplayTest : public ServerFixture {
 protected:
  void SetUp() override {
    // A failure or skip here leaves before StartServer, and the test body does not run. TearDown
    // still does, and copes with a server that never started.
    if (!RecordedRun().why.empty()) GTEST_FAIL() << RecordedRun().why;
    text = Base64Url(RecordedRun().bytes);
    // Played once in this process first, to learn the seed, score and length that tickets and
    // claims are built from.
    played = builtIn->Verify(text);
    if (played.status == server::VerifyOutcome::Status::Unavailable) GTEST_SKIP() << "this build has no replay verifier";
    ASSERT_EQ(played.status, server::VerifyOutcome::Status::Reproduced) << played.message;
    // The server plays replays as it ships: in worker processes of its own program.
    StartServer(server::Limits::None(), {}, &pool);
  }
  // A ticket for the recorded run's seed, as the game would have fetched before playing it.
  nlohmann::json TicketForTheRun(const SignedIn& player) {
    // Written straight into the store, as the ticket must carry the recorded run's seed. The
    // counter keeps the ids apart.
    server::Ticket t{"run-ticket-" + std::to_string(++tickets), player.playerId, played.seed, false, "2026-12-25",
                     now, now + 24LL * 3600 * 1000, false};
    store->AddTickets({t});
    return {{"id", t.id}};
  }
  // Sends the run `wait` ms after its ticket was issued.
  Reply Submit(TestClient& client, const SignedIn& player, std::int64_t wait, const std::string& replay,
               std::int64_t score, const std::string& key) {
    nlohmann::json ticket = TicketForTheRun(player);
    // The clock only moves forward and is never set back; each submission gets a fresh ticket
    // dated from where the last one left it.
    now += wait;
    return client.Post("/v1/scores", {{"ticket", ticket["id"]}, {"replay", replay}, {"score", score},
                                      {"idempotencyKey", key}},
                       player.token);
  }

  std::unique_ptr<server::ScoreVerifier> builtIn = server::MakeBuiltInVerifier();
  // The server holds a pointer to this pool. As a member it is destroyed only after TearDown has
  // stopped the server.
  server::VerifierPool pool{{{SHARDWICK_SERVER_BINARY, "verify-worker"}, 2}};
  server::VerifyOutcome played;
  std::string text;
  int tickets = 0;
};

TEST_F(ReplayTest, ARecordedRunIsTakenAsItPlaysAndNothingElseIs) {
  TestClient client(port);
  SignedIn a = SignIn(client, Secret(1));
  EXPECT_GT(played.score, 0);
  EXPECT_GT(played.seconds, 1.0);
  server::VerifyOutcome inWorker = pool.Verify(text);
  EXPECT_EQ(inWorker.status, played.status);
  EXPECT_EQ(inWorker.score, played.score);
  EXPECT_EQ(inWorker.seed, played.seed);
  EXPECT_EQ(inWorker.seconds, played.seconds);
  EXPECT_EQ(pool.Length(text), played.seconds) << "the header's length is the length played";

  // A hash changed (and the checksum mended): it reads, but plays another way than it claims.
  std::string forged = RecordedRun().bytes;
  // The replay ends with a four-byte hash and then a four-byte checksum, so the hash starts eight
  // bytes from the end.
  std::size_t endHash = forged.size() - 8;
  PutU32(forged, endHash, GetU32(forged, endHash) ^ 1u);
  // Must follow the change to the hash, as the checksum covers everything before itself.
  PutU32(forged, forged.size() - 4, Crc32(forged.substr(0, forged.size() - 4)));
  std::string cut = RecordedRun().bytes.substr(0, RecordedRun().bytes.size() / 2);

  struct Case { const char* why; std::string replay; std::int64_t score; std::int64_t wait; const char* code; };
  // The cast cuts off fractions, so one more millisecond keeps the wait from falling short:
  // 20.0004 seconds become 20000, then 20001.
  const std::int64_t runMs = std::int64_t(played.seconds * 1000) + 1;
  const Case cases[] = {
      {"a score the run did not reach", text, played.score + 1, runMs, "replay_mismatch"},
      {"a forged hash", Base64Url(forged), played.score, runMs, "replay_mismatch"},
      {"half a replay", Base64Url(cut), played.score, runMs, "replay_invalid"},
      {"not base64url", "%%" + text, played.score, runMs, "replay_invalid"},
      {"sent sooner than the run lasts (refused unplayed)", text, played.score, runMs / 2, "ticket_too_soon"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case has its own key, so none can be taken for a repeat of an earlier request.
    Reply r = Submit(client, a, c.wait, c.replay, c.score, "replay-key-0000000" + std::to_string(n++));
    EXPECT_EQ(r.status, 422) << c.why << ": " << r.text;
    EXPECT_EQ(r.body["error"]["code"], c.code) << c.why;
  }
  EXPECT_EQ(client.Get("/v1/boards/global").body["total"], 0);

  Reply ok = Submit(client, a, runMs, text, played.score, "replay-key-accepted-1");
  ASSERT_EQ(ok.status, 200) << ok.text;
  EXPECT_EQ(ok.body["best"], played.score);
  EXPECT_EQ(ok.body["global"]["rank"], 1);

  std::string metrics = client.Get("/metrics").text;
  // The wrong score and the forged hash are both refused as mismatches, but only the forged one
  // fails to play as recorded. The wrong score and the accepted run make two reproduced, the cut
  // and the non-base64url text two invalid, and the run sent too soon is not played.
  for (const char* line : {"shardwick_scores_total{outcome=\"replay_mismatch\"} 2",
                           "shardwick_scores_total{outcome=\"accepted\"} 1",
                           "shardwick_verifications_total{result=\"mismatch\"} 1",
                           "shardwick_verifications_total{result=\"reproduced\"} 2",
                           "shardwick_verifications_total{result=\"invalid\"} 2"})
    EXPECT_NE(metrics.find(line), std::string::npos) << line << "\n" << metrics;
}

}  // namespace servertest
