#include "backend/local/StderrLog.h"

#include <cstdio>

namespace backend {

namespace {
void Emit(const char* level, std::string_view line) {
  // One fprintf per line keeps lines whole when something else writes to stderr too.
  std::fprintf(stderr, "[%s] %.*s\n", level, static_cast<int>(line.size()), line.data());
}
}  // namespace

void StderrLog::Info(std::string_view line) { Emit("INFO", line); }
void StderrLog::Error(std::string_view line) { Emit("ERROR", line); }

}  // namespace backend
