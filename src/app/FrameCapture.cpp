/*
 * Copies the current step's pixels out of the canvas the callback supplies and encodes pictures as
 * PNG, with failures returned as false.
 */
#include "app/FrameCapture.h"

#include "backend/local/PngEncoder.h"

namespace app {

bool FrameCapture::ReadScreen(Picture* out) {
  // An unset callback counts as no canvas.
  eng::Canvas* canvas = drawnFrame_ ? drawnFrame_() : nullptr;
  if (canvas == nullptr || out == nullptr) return false;
  return canvas->ReadPixels(&out->width, &out->height, &out->rgb);
}

bool FrameCapture::EncodePng(const Picture& picture, std::vector<uint8_t>* png) {
  std::string error;
  if (backend::PngEncoder::Encode(picture, png, &error)) return true;
  log_.Error("capture: cannot encode the picture: " + error);
  return false;
}

}  // namespace app
