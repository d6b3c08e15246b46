#pragma once
// Screen capture double: hands out the picture the test sets and "encodes" it as a short tag
// followed by its bytes, so a test can tell which frame a file holds.
#include <string>
#include <vector>

#include "platform/ScreenCapture.h"

namespace test {

class FakeScreenCapture : public eng::ScreenCapture {
 public:
  Picture picture{1, 1, {10, 20, 30}};
  bool fail = false;
  int reads = 0;

  bool ReadScreen(Picture* out) override {
    ++reads;
    if (fail) return false;
    *out = picture;
    return true;
  }
  bool EncodePng(const Picture& p, std::vector<uint8_t>* png) override {
    *png = Encoded(p);
    return true;
  }
  static std::vector<uint8_t> Encoded(const Picture& p) {
    std::vector<uint8_t> out = {'P', 'I', 'C'};
    out.insert(out.end(), p.rgb.begin(), p.rgb.end());
    return out;
  }
  static std::string EncodedText(const Picture& p) {
    const std::vector<uint8_t> bytes = Encoded(p);
    return {bytes.begin(), bytes.end()};
  }
};

}  // namespace test
