#pragma once
// PNG encoding of an 8-bit RGB picture in memory, with zlib and nothing else: screenshots and
// shared frames are the only images the game writes, and it reads none.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ScreenCapture.h"

namespace backend {

class PngEncoder {
 public:
  // False (with the reason in *error) when the picture is empty or does not fit its size.
  static bool Encode(const eng::ScreenCapture::Picture& picture, std::vector<uint8_t>* png, std::string* error);
};

}  // namespace backend
