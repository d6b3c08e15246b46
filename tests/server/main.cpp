// The server's test program. Run as `shardwick_server_tests --serve-for-test ARGS...` it is a
// server with the test stand-in verifier, which the fault tests start and kill as a process;
// as `--verify-worker-for-test` it is a verifier worker that also crashes or hangs on demand.
#include "Process.h"
#include "TestServers.h"
#include "TestVerifier.h"

#include "Serve.h"
#include "common/Log.h"
#include "services/VerifierPool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <csignal>
#include <unistd.h>

namespace {

class ServersEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    servertest::TestServers::instance().Start();
    if (!servertest::TestServers::instance().postgresUp())
      std::printf("PostgreSQL and Redis tests skip: %s\n", servertest::TestServers::instance().whyNot().c_str());
  }
  void TearDown() override { servertest::TestServers::instance().Stop(); }
};

// "crash" aborts the worker and "hang" never answers: what a hostile replay could make the
// game's simulation do. "crashonce" dies only the first time (the file named by
// SHARDWICK_TEST_CRASH_MARK remembers it), as a worker killed by something else would.
class MisbehavingVerifier : public server::ScoreVerifier {
 public:
  server::VerifyOutcome Verify(std::string_view text) override {
    if (text == "crash") std::raise(SIGKILL);
    if (text == "crashonce") {
      const char* mark = std::getenv("SHARDWICK_TEST_CRASH_MARK");
      if (mark && !std::filesystem::exists(mark)) {
        std::ofstream{mark} << "died\n";
        std::raise(SIGKILL);
      }
      return {server::VerifyOutcome::Status::Reproduced, "", 1, 0, 0};
    }
    if (text == "hang")
      for (;;) pause();
    return plain.Verify(text);
  }
  servertest::TestVerifier plain;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--serve-for-test") {
    std::vector<std::string> args(argv + 2, argv + argc);
    server::Options options;
    if (auto error = server::ParseOptions(args, options)) {
      std::fprintf(stderr, "%s\n", error->c_str());
      return 2;
    }
    servertest::TestVerifier verifier;
    return server::Serve(options, verifier, server::Limits::None());
  }
  if (argc == 2 && std::string(argv[1]) == "--verify-worker-for-test") {
    MisbehavingVerifier verifier;
    return server::VerifierPool::RunWorker(verifier, 0, 1);
  }
  ::testing::InitGoogleTest(&argc, argv);
  server::Log::SetQuiet(true);
  ::testing::AddGlobalTestEnvironment(new ServersEnvironment);
  return RUN_ALL_TESTS();
}
