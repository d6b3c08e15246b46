#pragma once
// Display names: trimmed, 1 to 20 characters of valid UTF-8, no control, format (bidi, zero
// width), separator-of-lines, private-use or unassigned-plane characters, which could hide or
// reorder what other players see.
#include <optional>
#include <string>
#include <string_view>

namespace server {

class Names {
 public:
  static constexpr int maxLength = 20;
  static std::optional<std::string> Clean(std::string_view raw);
  static std::string Generate();
};

}  // namespace server
