#pragma once
// A PNG file read back as 8-bit RGB rows (libpng's simple reader), for tests that check what
// the game wrote.
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// Empty when the file is not a PNG libpng can read.
inline std::vector<uint8_t> ReadPngRgb(const std::string& file, int* width, int* height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return {};
  }
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  return rgb;
}

}  // namespace test
