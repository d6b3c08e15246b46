// Replays played in worker processes: what a worker answers is what the verifier said, and a
// worker that dies or hangs on a replay is replaced without the pool or its callers noticing
// more than that one refusal.
#include "Process.h"
#include "TestVerifier.h"

#include "services/VerifierPool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace servertest {

using Status = server::VerifyOutcome::Status;

server::VerifierPool::Setup Workers(int size, int deadlineMs = 10000) {
  return {{"/proc/self/exe", "--verify-worker-for-test"}, size, std::chrono::milliseconds(deadlineMs)};
}

TEST(VerifierPoolTest, AWorkerAnswersWhatTheVerifierSays) {
  server::VerifierPool pool(Workers(1));
  server::VerifyOutcome ok = pool.Verify(TestVerifier::Replay(7, 640, 30500));
  EXPECT_EQ(ok.status, Status::Reproduced) << ok.message;
  EXPECT_EQ(ok.seed, 7u);
  EXPECT_EQ(ok.score, 640);
  EXPECT_EQ(ok.seconds, 30.5);
  // Anything that could break the one-line exchange never reaches a worker.
  for (std::string bad : {std::string(), std::string("t-7-640-0\nt-7-9999-0"), std::string("t-7 640"),
                          std::string(server::VerifierPool::maxText + 1, 'A')})
    EXPECT_EQ(pool.Verify(bad).status, Status::Invalid) << bad.substr(0, 40);
  EXPECT_EQ(pool.Verify("nonsense").status, Status::Invalid);
  EXPECT_EQ(pool.Verify(TestVerifier::Replay(8, 1, 0)).score, 1);
}

TEST(VerifierPoolTest, AReplayThatKillsOrHangsItsWorkerIsRefusedAndTheNextOneIsPlayed) {
  server::VerifierPool pool(Workers(1, 300));
  struct Case { const char* replay; const char* message; };
  for (const Case& c : {Case{"crash", "does not play back"}, Case{"hang", "too long"}}) {
    server::VerifyOutcome refused = pool.Verify(c.replay);
    EXPECT_EQ(refused.status, Status::Invalid) << c.replay;
    EXPECT_NE(refused.message.find(c.message), std::string::npos) << refused.message;
    server::VerifyOutcome next = pool.Verify(TestVerifier::Replay(3, 30, 0));
    EXPECT_EQ(next.status, Status::Reproduced) << c.replay << ": " << next.message;
    EXPECT_EQ(next.score, 30);
  }
}

TEST(VerifierPoolTest, AWorkerThatDiesOnceIsNotTheReplaysFault) {
  std::string mark = MakeTempDir("shardwick-pool-") + "/died";
  ::setenv("SHARDWICK_TEST_CRASH_MARK", mark.c_str(), 1);
  server::VerifierPool pool(Workers(1));
  server::VerifyOutcome played = pool.Verify("crashonce");
  ::unsetenv("SHARDWICK_TEST_CRASH_MARK");
  EXPECT_TRUE(std::filesystem::exists(mark)) << "the first worker should have died";
  EXPECT_EQ(played.status, Status::Reproduced) << played.message;
  std::filesystem::remove_all(std::filesystem::path(mark).parent_path());
}

TEST(VerifierPoolTest, ManyCallersShareTheWorkersAndEachGetsItsOwnAnswer) {
  server::VerifierPool pool(Workers(2));
  std::vector<std::thread> callers;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 6; ++t)
    callers.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        auto o = pool.Verify(TestVerifier::Replay(std::uint64_t(t), 100 * t + i, 0));
        if (o.status != Status::Reproduced || o.score != 100 * t + i || o.seed != std::uint64_t(t)) ++wrong;
      }
    });
  for (auto& c : callers) c.join();
  EXPECT_EQ(wrong, 0);
}

TEST(VerifierPoolTest, AWorkerThatCannotStartLeavesTheScoreForLater) {
  server::VerifierPool pool({{"/nonexistent/shardwick-server", "verify-worker"}, 1, std::chrono::milliseconds(1000)});
  // Unavailable: the score service keeps the ticket and tells the client to come back.
  EXPECT_EQ(pool.Verify(TestVerifier::Replay(1, 1, 0)).status, Status::Unavailable);
}

}  // namespace servertest
