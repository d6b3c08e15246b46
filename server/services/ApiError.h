#pragma once
// A refusal the client is told about: an HTTP status and a stable snake_case code.
#include <stdexcept>
#include <string>

namespace server {

struct ApiError : std::runtime_error {
  ApiError(int status, std::string code, const std::string& message, int retryAfter = 0)
      : std::runtime_error(message), status(status), code(std::move(code)), retryAfter(retryAfter) {}
  int status;
  std::string code;
  int retryAfter;  // seconds; 0 sends no Retry-After
};

}  // namespace server
