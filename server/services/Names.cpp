/*
 * Checks names that players type and makes up names for those without one. Clean decodes the bytes
 * to code points, refuses the whole name if one of them is barred, then trims the spaces at both
 * ends and cuts the result out of the original bytes. Decoding has to come first, since the later
 * steps rely on well-formed UTF-8.
 */
#include "services/Names.h"

#include "common/Crypto.h"

#include <vector>

namespace server {

// Decodes strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
static bool Decode(std::string_view text, std::vector<char32_t>& out) {
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    int length = byte < 0x80 ? 1 : (byte >> 5) == 6 ? 2 : (byte >> 4) == 14 ? 3 : (byte >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    // The mask keeps the lead byte's payload bits. For C3 A9, C3 & 1F is 3, and the next byte
    // makes it (3 << 6) | 29 = E9, in hex.
    char32_t c = length == 1 ? byte : byte & (0x7f >> length);
    for (int k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 2) return false;
      c = (c << 6) | (next & 0x3f);
    }
    // Smallest code point allowed for each length, indexed by length: C0 80 decodes to 0, below
    // 0x80, so it is refused as overlong.
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return false;
    out.push_back(c);
    i += length;
  }
  return true;
}

static bool Refused(char32_t c) {
  struct Range { char32_t from, to; };
  static constexpr Range ranges[] = {
      {0x0000, 0x001f}, {0x007f, 0x009f}, {0x00ad, 0x00ad}, {0x0600, 0x0605}, {0x061c, 0x061c},
      {0x06dd, 0x06dd}, {0x070f, 0x070f}, {0x08e2, 0x08e2}, {0x180e, 0x180e}, {0x200b, 0x200f},
      {0x2028, 0x202e}, {0x2060, 0x206f}, {0xd800, 0xf8ff}, {0xfdd0, 0xfdef}, {0xfeff, 0xfeff},
      {0xfff9, 0xfffb}, {0xfffe, 0xffff}, {0x110bd, 0x110bd}, {0x110cd, 0x110cd}, {0x13430, 0x1343f},
      {0x1bca0, 0x1bca3}, {0x1d173, 0x1d17a}, {0xe0000, 0x10ffff}};
  for (const Range& r : ranges)
    if (c >= r.from && c <= r.to) return true;
  return (c & 0xfffe) == 0xfffe;  // the noncharacters at the end of every plane
}

static bool IsSpace(char32_t c) {
  return c == ' ' || c == 0xa0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200a) || c == 0x202f || c == 0x205f ||
         c == 0x3000;
}

std::optional<std::string> Names::Clean(std::string_view raw) {
  std::vector<char32_t> chars;
  if (raw.size() > 256 || !Decode(raw, chars)) return std::nullopt;
  for (char32_t c : chars)
    if (Refused(c)) return std::nullopt;
  std::size_t from = 0, to = chars.size();
  while (from < to && IsSpace(chars[from])) ++from;
  while (to > from && IsSpace(chars[to - 1])) --to;
  // Counts code points, not bytes, so 20 four-byte characters pass. Spaces inside the name are
  // kept and count too.
  if (to == from || to - from > maxLength) return std::nullopt;
  // The kept text is the input's own bytes between the trimmed ends.
  std::size_t begin = 0, index = 0;
  std::string out;
  // Here index counts characters and i counts bytes. For " Zoé " from is 1 and to is 4, so begin
  // is 1 and the copy ends at byte 5, after both bytes of é.
  for (std::size_t i = 0; i < raw.size(); ++index) {
    auto byte = static_cast<unsigned char>(raw[i]);
    std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 6 ? 2 : (byte >> 4) == 14 ? 3 : 4;
    if (index == from) begin = i;
    i += length;
    if (index + 1 == to) out = std::string(raw.substr(begin, i - begin));
  }
  return out;
}

std::string Names::Generate() {
  static constexpr const char* words[] = {"Swift", "Silent", "Quiet", "Brave", "Nimble", "Hidden",
                                          "Sharp", "Calm",  "Bold",   "Keen",  "Lucky",  "Steady"};
  std::uint64_t r = RandomU64();
  // The number runs from 1000 to 9999; r = 257 gives "HiddenNinja1001". With 12 words there are
  // 108000 names, so two players can get the same one.
  return std::string(words[r % std::size(words)]) + "Ninja" + std::to_string(1000 + (r >> 8) % 9000);
}

}  // namespace server
