#pragma once
// A replay as a link the web page opens, "index.html#replay=<base64url of the bytes>": in the
// fragment, so no server ever sees it and a page served from a plain folder plays it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

class ReplayLink {
 public:
  static constexpr std::string_view kKey = "replay=";

  // page: where index.html is ("https://host/game/", or "" for a link relative to it).
  static std::string Make(std::span<const uint8_t> bytes, std::string_view page);
  // The bytes of a whole link, of its fragment ("#replay=..." or "replay=...") or of the
  // base64url text alone; nothing for text that holds none. The bytes are still unchecked.
  static std::optional<std::vector<uint8_t>> Read(std::string_view text);
};

}  // namespace replay
