#pragma once
// Log lines on standard error, one per call, prefixed with their level.
#include "platform/Log.h"

namespace backend {

class StderrLog : public eng::Log {
 public:
  void Info(std::string_view line) override;
  void Error(std::string_view line) override;
};

}  // namespace backend
