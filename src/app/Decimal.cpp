#include "app/Decimal.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace app {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipDigits(std::string_view t, size_t i) {
  while (i < t.size() && IsDigit(t[i])) ++i;
  return i;
}

}  // namespace

bool Decimal::WellFormed(std::string_view t) {
  size_t i = 0;
  if (i < t.size() && t[i] == '-') ++i;
  const size_t intStart = i;
  i = SkipDigits(t, i);
  size_t digits = i - intStart;
  if (i < t.size() && t[i] == '.') {
    const size_t fracStart = ++i;
    i = SkipDigits(t, i);
    digits += i - fracStart;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const size_t expStart = i;
    i = SkipDigits(t, i);
    if (i == expStart) return false;
  }
  return i == t.size();
}

bool Decimal::ParseWithStrtod(std::string_view text, double* out) {
  if (!WellFormed(text)) return false;
  const std::string copy(text);  // strtod wants a terminated string
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(copy.c_str(), &end);
  // from_chars reports both overflow and underflow as out of range; so does strtod's ERANGE.
  if (errno == ERANGE || end != copy.c_str() + copy.size()) return false;
  *out = v;
  return true;
}

bool Decimal::Parse(std::string_view text, double* out) {
#if defined(__cpp_lib_to_chars)
  // from_chars alone would take "inf" and "nan"; both paths keep to the same grammar.
  if (!WellFormed(text)) return false;
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  *out = v;
  return true;
#else
  return ParseWithStrtod(text, out);
#endif
}

}  // namespace app
