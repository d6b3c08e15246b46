#pragma once
// Log that keeps its lines, for tests that check what was logged.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace test {

class MemoryLog : public eng::Log {
 public:
  std::vector<std::string> info, errors;
  void Info(std::string_view l) override { info.emplace_back(l); }
  void Error(std::string_view l) override { errors.emplace_back(l); }
  bool HasError(std::string_view l) const { return std::find(errors.begin(), errors.end(), l) != errors.end(); }
  bool HasInfo(std::string_view l) const { return std::find(info.begin(), info.end(), l) != info.end(); }
};

}  // namespace test
