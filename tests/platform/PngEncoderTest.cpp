// The game's own PNG writer: whatever filter each row gets, a standard reader gets back the
// very bytes that were encoded.
#include "backend/local/PngEncoder.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/TempFolder.h"
#include "support/PngFile.h"

namespace {

using Picture = eng::ScreenCapture::Picture;

// Flat areas, gradients both ways and a noisy patch, so that every filter wins some row.
Picture Pattern(int w, int h) {
  Picture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h) * 3)};
  uint32_t noise = 12345;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* px = &p.rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
      noise = noise * 1103515245u + 12345u;
      const bool noisy = x > w / 2 && y > h / 2;
      px[0] = static_cast<uint8_t>(noisy ? noise >> 24 : x * 7);
      px[1] = static_cast<uint8_t>(noisy ? noise >> 16 : y * 5);
      px[2] = static_cast<uint8_t>(y < h / 3 ? 40 : x + y);
    }
  }
  return p;
}

TEST(PngEncoder, AReaderGetsTheEncodedPixelsBack) {
  for (const auto& [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{64, 48}, std::pair{301, 7}}) {
    const Picture picture = Pattern(w, h);
    std::vector<uint8_t> png;
    std::string error;
    ASSERT_TRUE(backend::PngEncoder::Encode(picture, &png, &error)) << error;
    test::TempFolder dir;
    test::TempFolder::Write(dir / "p.png", std::string(png.begin(), png.end()));
    int rw = 0, rh = 0;
    EXPECT_EQ(test::ReadPngRgb((dir / "p.png").string(), &rw, &rh), picture.rgb) << w << "x" << h;
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
  }
}

TEST(PngEncoder, APictureThatDoesNotFitItsSizeIsRefused) {
  std::vector<uint8_t> png;
  std::string error;
  EXPECT_FALSE(backend::PngEncoder::Encode(Picture{2, 2, std::vector<uint8_t>(11)}, &png, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(backend::PngEncoder::Encode(Picture{0, 0, {}}, &png, &error));
}

}  // namespace
