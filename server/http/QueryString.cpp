/*
 * Splits a query at & and =, decodes both sides, and keeps the pairs in order for lookup by name.
 * Text returns the first match or an empty string, so Int treats a missing and an empty parameter
 * alike and uses the fallback for both.
 */
#include "http/QueryString.h"

#include "services/ApiError.h"

namespace server {

static int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

static std::string Decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // %41 becomes A; a non-hex or cut-off escape such as %zz or %4 stays as written.
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out.push_back(char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

QueryString::QueryString(std::string_view query) {
  // Pairs after the 32nd are dropped, which bounds the work here and in the linear lookups.
  while (!query.empty() && pairs.size() < 32) {
    auto amp = query.find('&');
    std::string_view part = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    auto eq = part.find('=');
    pairs.push_back({Decode(part.substr(0, eq)), eq == std::string_view::npos ? "" : Decode(part.substr(eq + 1))});
  }
}

std::string QueryString::Text(std::string_view name) const {
  for (auto& [k, v] : pairs)
    if (k == name) return v;
  return {};
}

int QueryString::Int(std::string_view name, int fallback) const {
  std::string text = Text(name);
  if (text.empty()) return fallback;
  // Six digits reach 999999 at most, so value can't overflow an int.
  if (text.size() > 6) throw ApiError(400, "bad_request", std::string(name) + " is out of range");
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') throw ApiError(400, "bad_request", std::string(name) + " must be a whole number");
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace server
