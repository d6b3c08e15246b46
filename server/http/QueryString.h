#pragma once
// The query of a request target: k=v pairs, percent-decoded; a malformed number is refused.
#include <string>
#include <string_view>
#include <vector>

namespace server {

class QueryString {
 public:
  explicit QueryString(std::string_view query);
  std::string Text(std::string_view name) const;
  // Throws ApiError bad_request when present and not a small whole number.
  int Int(std::string_view name, int fallback) const;

 private:
  std::vector<std::pair<std::string, std::string>> pairs;
};

}  // namespace server
