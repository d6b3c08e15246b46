/*
 * Turns the command line into Options in one pass, then checks the result as a whole. The loop
 * consumes each option with its value and stops at the first error, so on failure the Options may
 * be partly filled. After a leading "admin", words that are not options are collected for the
 * admin command. The default database is filled in before the last checks, which tie Redis to
 * PostgreSQL.
 */
#include "Options.h"

#include <cstdlib>

namespace server {

// A variable that is set but empty counts as unset. With only HOME=/srv/game this gives
// sqlite:/srv/game/.local/share/shardwick-server/shardwick.db; with neither variable the folder is
// relative to the working directory.
std::string DefaultDatabase() {
  std::string dir;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) dir = std::string(data) + "/shardwick-server";
  else if (const char* home = std::getenv("HOME"); home && *home) dir = std::string(home) + "/.local/share/shardwick-server";
  else dir = "shardwick-server-data";
  return "sqlite:" + dir + "/shardwick.db";
}

// Accepts digits only and writes `port` only on success. Five characters at most keep the value
// below 100000, so it cannot overflow before the range check.
static bool ParsePort(const std::string& text, unsigned short& port) {
  if (text.empty() || text.size() > 5) return false;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + unsigned(c - '0');
  }
  if (value > 65535) return false;
  port = static_cast<unsigned short>(value);
  return true;
}

static std::optional<std::string> ParseListen(const std::string& text, Options& options) {
  std::string host, port;
  if (!text.empty() && text[0] == '[') {
    auto close = text.find("]:");
    if (close == std::string::npos) return "--listen wants HOST:PORT, got '" + text + "'";
    // For "[::1]:8787" the bracket is found at 4, so the host is the 3 characters "::1" and the
    // port starts at 6.
    host = text.substr(1, close - 1);
    port = text.substr(close + 2);
  } else {
    auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return "--listen wants HOST:PORT, got '" + text + "'";
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  if (!ParsePort(port, options.port)) return "--listen wants a port from 0 to 65535, got '" + port + "'";
  options.host = host == "localhost" ? "127.0.0.1" : host;
  return std::nullopt;
}

// Player ids are random url-safe text and may begin with '-': the word after an admin command is
// its operand whatever it looks like, so such a player can still be banned or removed.
static bool AdminOperandDue(const std::vector<std::string>& adminArgs) {
  // True only while the command is the single word held, so just one operand gets this treatment.
  // rebuild-ranks takes none and is not listed.
  if (adminArgs.size() != 1) return false;
  const std::string& command = adminArgs[0];
  return command == "remove-scores" || command == "ban" || command == "unban" || command == "delete-player" ||
         command == "backup";
}

std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& options) {
  std::size_t i = 0;
  if (!args.empty() && args[0] == "admin") {
    options.admin = true;
    i = 1;
  }
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Steps `i` onto the value, so the loop does not read it again as an option. An empty value is
    // refused like a missing one.
    auto value = [&](std::string& out) -> std::optional<std::string> {
      if (i + 1 >= args.size() || args[i + 1].empty()) return arg + " wants a value";
      out = args[++i];
      return std::nullopt;
    };
    std::string text;
    std::optional<std::string> error;
    if (arg == "--listen") {
      if (!(error = value(text))) error = ParseListen(text, options);
    } else if (arg == "--db") {
      if (!(error = value(options.db))) {
        // "sqlite:" is 7 characters, so a longer text means that a path follows.
        bool sqlite = options.db.rfind("sqlite:", 0) == 0 && options.db.size() > 7;
        bool postgres = options.db.rfind("postgresql://", 0) == 0 || options.db.rfind("postgres://", 0) == 0;
        if (!sqlite && !postgres) error = "--db wants sqlite:PATH or postgresql://..., got '" + options.db + "'";
      }
    } else if (arg == "--redis") {
      if (!(error = value(options.redis)) && options.redis.rfind("redis://", 0) != 0)
        error = "--redis wants redis://HOST:PORT, got '" + options.redis + "'";
    } else if (arg == "--web") {
      error = value(options.web);
    } else if (arg == "--workers") {
      if (!(error = value(text))) {
        unsigned short n = 0;
        // ParsePort serves here as a plain number parser; the narrower range is checked after it.
        if (!ParsePort(text, n) || n < 1 || n > 256) error = "--workers wants a number from 1 to 256, got '" + text + "'";
        options.workers = n;
      }
    } else if (options.admin && (arg.empty() || arg[0] != '-' || AdminOperandDue(options.adminArgs))) {
      options.adminArgs.push_back(arg);
    } else {
      error = "unknown argument '" + arg + "'";
    }
    if (error) return error;
  }
  if (options.db.empty()) options.db = DefaultDatabase();
  bool postgres = options.db.rfind("sqlite:", 0) != 0;
  if (postgres && options.redis.empty()) return "--db postgresql://... needs --redis redis://HOST:PORT for its ranks";
  if (!postgres && !options.redis.empty()) return "--redis goes with --db postgresql://...; SQLite keeps its own ranks";
  if (options.admin && options.adminArgs.empty())
    return "admin wants a command: remove-scores ID | ban ID | unban ID | delete-player ID | backup FILE | rebuild-ranks";
  return std::nullopt;
}

}  // namespace server
