#include "Serve.h"

#include <iostream>

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  server::Options options;
  if (auto error = server::ParseOptions(args, options)) {
    std::cerr << "shardwick-server: " << *error << "\n";
    return 2;
  }
  if (options.admin) return server::RunAdmin(options);
  auto verifier = server::MakeBuiltInVerifier();
  return server::Serve(options, *verifier, server::Limits{});
}
