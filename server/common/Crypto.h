#pragma once
// Hashes and random values for secrets: nothing secret is ever stored or logged in the clear.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace server {

std::string Sha256Hex(std::string_view text);
// Random bytes from the operating system's generator, as base64url without padding.
std::string RandomToken(std::size_t bytes);
std::uint64_t RandomU64();
std::string Base64UrlEncode(std::span<const std::uint8_t> bytes);

}  // namespace server
