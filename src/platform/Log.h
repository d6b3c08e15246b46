#pragma once
// Debug log with a normal and an error level.
#include <string_view>

namespace eng {

class Log {
 public:
  virtual ~Log() = default;
  virtual void Info(std::string_view line) = 0;
  virtual void Error(std::string_view line) = 0;
};

}  // namespace eng
