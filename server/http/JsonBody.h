#pragma once
// Request bodies as JSON objects: malformed, non-object or deeper than maxDepth is refused
// before the parser builds anything.
#include <nlohmann/json.hpp>

#include <string_view>

namespace server {

class JsonBody {
 public:
  static constexpr int maxDepth = 16;
  // Throws ApiError bad_request.
  static nlohmann::json Parse(std::string_view body);
  static bool WithinDepth(std::string_view body, int limit);

  static std::string String(const nlohmann::json& body, const char* name);
  static std::int64_t Integer(const nlohmann::json& body, const char* name);
  static bool Boolean(const nlohmann::json& body, const char* name, bool fallback);
};

}  // namespace server
