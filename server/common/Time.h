#pragma once
// UTC times as the API writes them: milliseconds since the epoch inside, ISO 8601 outside.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

std::int64_t NowMs();
std::string IsoTime(std::int64_t ms);    // 2026-12-25T07:00:00Z
std::string IsoTimeMs(std::int64_t ms);  // 2026-12-25T07:00:00.123Z
std::string DayOf(std::int64_t ms);      // 2026-12-25
// A day exactly as YYYY-MM-DD with a real calendar date, or nothing.
std::optional<std::int64_t> DayStartMs(std::string_view day);

}  // namespace server
