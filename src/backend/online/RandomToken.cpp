/*
 * Draws random bytes four at a time from std::random_device and spells them as text that needs no
 * escaping in a URL or in JSON.
 */
#include "backend/online/RandomToken.h"

#include <random>

namespace backend {

std::string RandomToken::Base64Url(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  out.reserve((bytes.size() * 4 + 2) / 3);
  uint32_t acc = 0;
  int bits = 0;
  for (const char c : bytes) {
    acc = (acc << 8) | static_cast<unsigned char>(c);
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out.push_back(kAlphabet[(acc >> bits) & 63]);
    }
  }
  // Left-over bits are filled up with zeros on the right: 16 bytes are 128 bits, so 21 characters
  // take 126 and a 22nd carries the last 2.
  if (bits > 0) out.push_back(kAlphabet[(acc << (6 - bits)) & 63]);
  return out;
}

// std::random_device reads the kernel's getrandom on Linux and crypto.getRandomValues in the
// browser: never a seeded generator.
std::string RandomToken::Make(std::size_t bytes) {
  std::random_device device;
  std::string raw(bytes, '\0');
  for (std::size_t i = 0; i < bytes; i += 4) {
    const uint32_t word = device();
    for (std::size_t k = 0; k < 4 && i + k < bytes; ++k) raw[i + k] = static_cast<char>((word >> (8 * k)) & 0xff);
  }
  return Base64Url(raw);
}

}  // namespace backend
