#pragma once
// One hiredis connection: commands as argument vectors (never formatted text), pipelined on
// request; any I/O failure raises StoreUnavailable and the connection is dropped.
#include <hiredis/hiredis.h>

#include <memory>
#include <string>
#include <vector>

namespace server::redis {

using Reply = std::unique_ptr<redisReply, void (*)(void*)>;

class RedisConnection {
 public:
  RedisConnection(const std::string& host, int port);
  ~RedisConnection();
  RedisConnection(const RedisConnection&) = delete;
  RedisConnection& operator=(const RedisConnection&) = delete;

  Reply Command(const std::vector<std::string>& args);
  // Sends every command, then reads every reply, in one round trip.
  std::vector<Reply> Pipeline(const std::vector<std::vector<std::string>>& commands);

 private:
  void Append(const std::vector<std::string>& args);
  Reply Read();
  redisContext* context = nullptr;
};

// redis://HOST:PORT
void ParseRedisUrl(const std::string& url, std::string& host, int& port);

}  // namespace server::redis
