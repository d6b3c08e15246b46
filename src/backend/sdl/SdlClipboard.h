#pragma once
// The desktop clipboard, for the share sheet stand-in. Needs SDL's video subsystem.
#include <string>

namespace backend {

class SdlClipboard {
 public:
  // False when there is no video subsystem (headless) or SDL refused.
  static bool SetText(const std::string& text);
};

}  // namespace backend
