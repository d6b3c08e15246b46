/*
 * Writes each event as one line of JSON to stderr; when quiet, only errors pass.
 */
#include "common/Log.h"

#include "common/Time.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace server {

static std::atomic<bool> quietLog{false};
static std::mutex logMutex;

void Log::SetQuiet(bool quiet) { quietLog = quiet; }

void Log::Write(std::string_view level, std::string_view event, nlohmann::json fields) {
  if (quietLog && level != "error") return;
  nlohmann::json line = {{"ts", IsoTimeMs(NowMs())}, {"level", level}, {"event", event}};
  // A field named like one of the three above replaces it.
  if (fields.is_object()) line.update(fields);
  // Invalid UTF-8 is replaced, since dump would otherwise throw.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text.push_back('\n');
  std::lock_guard lock(logMutex);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace server
