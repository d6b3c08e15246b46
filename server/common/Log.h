#pragma once
// One JSON object a line on stderr, so the lines can be shipped and searched as they are.
#include <nlohmann/json.hpp>

#include <string_view>

namespace server {

class Log {
 public:
  static void Write(std::string_view level, std::string_view event, nlohmann::json fields = {});
  static void Info(std::string_view event, nlohmann::json fields = {}) { Write("info", event, std::move(fields)); }
  static void Error(std::string_view event, nlohmann::json fields = {}) { Write("error", event, std::move(fields)); }
  // Tests keep their output readable.
  static void SetQuiet(bool quiet);
};

}  // namespace server
