/*
 * Runs Redis commands over one blocking hiredis connection. Append only queues a command in
 * hiredis's output buffer; Read sends what is queued and takes the next reply. Replies come back
 * in the order of the commands, so each Append needs exactly one Read, and a throw part way
 * through a pipeline leaves the two out of step.
 */
#include "store/redis/RedisConnection.h"

#include "store/Store.h"

namespace server::redis {

void ParseRedisUrl(const std::string& url, std::string& host, int& port) {
  std::string rest = url.substr(url.find("://") == std::string::npos ? 0 : url.find("://") + 3);
  if (auto slash = rest.find('/'); slash != std::string::npos) rest = rest.substr(0, slash);
  auto colon = rest.rfind(':');
  host = colon == std::string::npos ? rest : rest.substr(0, colon);
  port = colon == std::string::npos ? 6379 : std::stoi(rest.substr(colon + 1));
  if (host.empty()) host = "127.0.0.1";
}

RedisConnection::RedisConnection(const std::string& host, int port) {
  timeval timeout{2, 0};
  context = redisConnectWithTimeout(host.c_str(), port, timeout);
  if (!context || context->err) {
    // errstr lives inside the context, so it is copied before redisFree. The free has to happen
    // here because a destructor does not run when its constructor throws.
    std::string message = context ? context->errstr : "out of memory";
    if (context) redisFree(context);
    context = nullptr;
    throw StoreUnavailable("redis: " + message);
  }
  // Reads and writes get the same two seconds, so a hung server ends in an error and not in a
  // stuck thread.
  redisSetTimeout(context, timeout);
}

RedisConnection::~RedisConnection() {
  if (context) redisFree(context);
}

void RedisConnection::Append(const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  std::vector<size_t> lengths;
  for (auto& a : args) {
    argv.push_back(a.data());
    lengths.push_back(a.size());
  }
  if (redisAppendCommandArgv(context, int(argv.size()), argv.data(), lengths.data()) != REDIS_OK)
    throw StoreUnavailable(std::string("redis: ") + context->errstr);
}

Reply RedisConnection::Read() {
  void* raw = nullptr;
  if (redisGetReply(context, &raw) != REDIS_OK || !raw)
    throw StoreUnavailable(std::string("redis: ") + (context->err ? context->errstr : "no reply"));
  // Owned before the type check, so the throws below free the reply too.
  Reply reply(static_cast<redisReply*>(raw), freeReplyObject);
  if (reply->type == REDIS_REPLY_ERROR) {
    std::string message(reply->str, reply->len);
    // Loading its data after a restart, or refusing writes: it is away for now.
    if (message.rfind("LOADING", 0) == 0 || message.rfind("BUSY", 0) == 0 || message.rfind("MISCONF", 0) == 0)
      throw StoreUnavailable("redis: " + message);
    throw std::runtime_error("redis: " + message);
  }
  return reply;
}

Reply RedisConnection::Command(const std::vector<std::string>& args) {
  Append(args);
  return Read();
}

std::vector<Reply> RedisConnection::Pipeline(const std::vector<std::vector<std::string>>& commands) {
  for (auto& c : commands) Append(c);
  std::vector<Reply> replies;
  for (std::size_t i = 0; i < commands.size(); ++i) replies.push_back(Read());
  return replies;
}

}  // namespace server::redis
