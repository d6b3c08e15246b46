#pragma once
// Where the game's font file is: the SHARDWICK_FONT setting, else DejaVu Sans Bold where
// fonts-dejavu-core puts it, else wherever fontconfig finds it.
#include <string>

namespace backend {

class FontLocator {
 public:
  // Empty when none of them has the font.
  static std::string Find();
  // DejaVu Sans Bold as the fontconfig library matches it; empty on a build without it.
  static std::string FromFontconfig();
};

}  // namespace backend
