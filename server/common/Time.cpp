/*
 * Turns milliseconds since the epoch into UTC text and a calendar day back into milliseconds,
 * using chrono's calendar types. Split does the date arithmetic for IsoTime, and IsoTimeMs and
 * DayOf edit IsoTime's text, so both depend on its fixed layout.
 */
#include "common/Time.h"

#include <chrono>
#include <cstdio>

namespace server {

using namespace std::chrono;

std::int64_t NowMs() {
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

static void Split(std::int64_t ms, year_month_day& date, hh_mm_ss<milliseconds>& time) {
  sys_time<milliseconds> point{milliseconds{ms}};
  // floor, not a truncating cast, so that a time before 1970 lands on its own day and the
  // remainder is not negative: -1 ms is 23:59:59.999 of 1969-12-31.
  auto day = floor<days>(point);
  date = year_month_day{day};
  time = hh_mm_ss<milliseconds>{point - day};
}

std::string IsoTime(std::int64_t ms) {
  year_month_day d;
  hh_mm_ss<milliseconds> t;
  Split(ms, d, t);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(d.year()), unsigned(d.month()),
                unsigned(d.day()), int(t.hours().count()), int(t.minutes().count()), int(t.seconds().count()));
  return text;
}

std::string IsoTimeMs(std::int64_t ms) {
  std::string text = IsoTime(ms);
  char fraction[8];
  // -1 % 1000 is -1, and the second step makes it 999, matching the second that floor chose.
  std::snprintf(fraction, sizeof fraction, ".%03dZ", int(((ms % 1000) + 1000) % 1000));
  text.pop_back();
  return text + fraction;
}

std::string DayOf(std::int64_t ms) { return IsoTime(ms).substr(0, 10); }

std::optional<std::int64_t> DayStartMs(std::string_view day) {
  if (day.size() != 10 || day[4] != '-' || day[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  int spans[3][2] = {{0, 4}, {5, 2}, {8, 2}};
  for (int p = 0; p < 3; ++p)
    for (int i = 0; i < spans[p][1]; ++i) {
      char c = day[spans[p][0] + i];
      if (c < '0' || c > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (c - '0');
    }
  year_month_day date{year{parts[0]}, month{unsigned(parts[1])}, std::chrono::day{unsigned(parts[2])}};
  // Digits alone would let 2025-02-30 through; ok() refuses it.
  if (!date.ok() || parts[0] < 2000) return std::nullopt;
  return duration_cast<milliseconds>(sys_days{date}.time_since_epoch()).count();
}

}  // namespace server
