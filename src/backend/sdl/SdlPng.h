#pragma once
// PNG encoding of a picture in memory, through SDL_image.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ScreenCapture.h"

namespace backend {

class SdlPng {
 public:
  // False (with the reason in *error) when the picture is empty or SDL_image refused.
  static bool Encode(const eng::ScreenCapture::Picture& picture, std::vector<uint8_t>* png, std::string* error);
};

}  // namespace backend
