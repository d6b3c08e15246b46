#include "core/Save.h"

namespace sw {

std::string Save::ToJson() const { return "{}"; }
std::optional<Save> Save::FromJson(const std::string& text, std::string* error) {
  (void)text;
  (void)error;
  return std::nullopt;
}

}  // namespace sw
