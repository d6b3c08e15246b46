#pragma once
// The frame on screen read back once it has been drawn, and PNG encoding of such a picture.
#include <cstdint>
#include <vector>

namespace eng {

class ScreenCapture {
 public:
  // 24-bit colour, 8 bits each of red, green and blue, rows from the top.
  struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
  };
  virtual ~ScreenCapture() = default;
  // The current frame as drawn; false when there is none to read.
  virtual bool ReadScreen(Picture* out) = 0;
  virtual bool EncodePng(const Picture& picture, std::vector<uint8_t>* png) = 0;
};

}  // namespace eng
