#pragma once
// The game's screen capture: the frame of the current step as the canvas holds it, the same
// pixels a --screenshot of that step gets. Headless steps are drawn only when somebody looks,
// so a capture asks the app to draw the step first if nobody has.
#include <functional>

#include "platform/Canvas.h"
#include "platform/Log.h"
#include "platform/ScreenCapture.h"

namespace app {

class FrameCapture : public eng::ScreenCapture {
 public:
  // drawnFrame: the canvas with the current step drawn on it, or null when there is none.
  FrameCapture(std::function<eng::Canvas*()> drawnFrame, eng::Log& log)
      : drawnFrame_(std::move(drawnFrame)), log_(log) {}

  bool ReadScreen(Picture* out) override;
  bool EncodePng(const Picture& picture, std::vector<uint8_t>* png) override;

 private:
  std::function<eng::Canvas*()> drawnFrame_;
  eng::Log& log_;
};

}  // namespace app
