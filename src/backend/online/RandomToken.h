#pragma once
// Random tokens for the device secret and the reports' idempotency keys: bytes from the
// system's secure source, written base64url without padding.
#include <cstddef>
#include <string>
#include <string_view>

namespace backend {

struct RandomToken {
  static std::string Make(std::size_t bytes);
  static std::string Base64Url(std::string_view bytes);
};

}  // namespace backend
