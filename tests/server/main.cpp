// The server's test program. Run as `shardwick_server_tests --serve-for-test ARGS...` it is a
// server with the test stand-in verifier, which the fault tests start and kill as a process.
#include "Process.h"
#include "TestServers.h"
#include "TestVerifier.h"

#include "Serve.h"
#include "common/Log.h"

#include <gtest/gtest.h>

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
  ::testing::InitGoogleTest(&argc, argv);
  server::Log::SetQuiet(true);
  ::testing::AddGlobalTestEnvironment(new ServersEnvironment);
  return RUN_ALL_TESTS();
}
