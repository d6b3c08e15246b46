#include "Serve.h"
#include "services/VerifierPool.h"

#include <iostream>

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Internal: one of the processes the server plays replays in (see VerifierPool).
  if (args.size() == 1 && args[0] == "verify-worker") {
    auto verifier = server::MakeBuiltInVerifier();
    return server::VerifierPool::RunWorker(*verifier, 0, 1);
  }
  server::Options options;
  if (auto error = server::ParseOptions(args, options)) {
    std::cerr << "shardwick-server: " << *error << "\n";
    return 2;
  }
  if (options.admin) return server::RunAdmin(options);
  // Started again as its own workers: the same build, so the same verifier.
  server::VerifierPool verifier({{"/proc/self/exe", "verify-worker"}, server::VerifySlots(options)});
  return server::Serve(options, verifier, server::Limits{});
}
