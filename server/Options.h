#pragma once
// The server's command line, an interface that scripts rely on.
#include <optional>
#include <string>
#include <vector>

namespace server {

struct Options {
  std::string host = "127.0.0.1";
  unsigned short port = 8787;
  std::string db;  // empty: sqlite in the default data folder
  std::string redis;
  std::string web;
  int workers = 0;  // 0: one per core
  bool admin = false;
  std::vector<std::string> adminArgs;
};

// Nothing on success; otherwise the one-line reason.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& options);
std::string DefaultDatabase();

}  // namespace server
