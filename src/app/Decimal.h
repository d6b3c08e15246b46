#pragma once
// Strict decimal numbers for the command line: an optional minus, digits with an optional
// point, an optional exponent; nothing before or after, no hex, no "inf". The same answer as
// std::from_chars, which clang 14's library (the browser build) lacks for floating point.
#include <string_view>

namespace app {

class Decimal {
 public:
  // False when text is not such a number or is out of double's range.
  static bool Parse(std::string_view text, double* out);
  // The path taken where std::from_chars has no floating-point form; kept testable everywhere.
  static bool ParseWithStrtod(std::string_view text, double* out);
  // Text follows the grammar above (range not checked).
  static bool WellFormed(std::string_view text);
};

}  // namespace app
