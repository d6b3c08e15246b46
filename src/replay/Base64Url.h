#pragma once
// base64url without padding (RFC 4648, section 5): a replay as text that fits in a link.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

class Base64Url {
 public:
  static std::string Encode(std::span<const uint8_t> bytes);
  // Nothing for a character outside the alphabet, padding, or a length no encoding has.
  static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace replay
