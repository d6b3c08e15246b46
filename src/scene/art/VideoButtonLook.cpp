/*
 * Reads the lock flag from the animator and the time left from the ad controller, so it keeps no
 * cooldown state of its own. Update tints the fill and caches the caption; Draw then lays the
 * shade and the caption over the button, or nothing while unlocked.
 */
#include "scene/art/VideoButtonLook.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Painter.h"
#include "services/ADS.h"

namespace sw {

namespace {
const eng::Color kOpen = eng::Color::Rgba8(255, 255, 255);
const eng::Color kDimmed = eng::Color::Rgba8(176, 172, 206);
const eng::Color kShade = eng::Color::Rgba8(10, 8, 24, 96);
const eng::Color kLabel = eng::Color::Rgba8(255, 232, 160);
}  // namespace

bool VideoButtonLook::Locked() const { return animator != nullptr && animator->GetBool("isStop"); }

void VideoButtonLook::Update(float) {
  if (fill != nullptr) fill->color = Locked() ? kDimmed : kOpen;
  // Rounded up, so 4.2 s left reads 5. shownSeconds_ starts at -1, which makes the first count
  // build the caption.
  const int seconds = ads != nullptr ? static_cast<int>(std::ceil(ads->adsTimer)) : 0;
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  label_ = secondsFormat;
  const std::size_t at = label_.find("{}");
  // A format without "{}" gets the count in front: "s" with 15 left gives "15 s".
  if (at == std::string::npos) {
    label_ = std::to_string(seconds) + " " + label_;
  } else {
    label_.replace(at, 2, std::to_string(seconds));
  }
}

void VideoButtonLook::Draw(eng::Painter& painter) {
  if (!Locked()) return;
  const eng::GameObject& go = *gameObject();
  const eng::Vec2 c = go.Position().xy();
  const float s = size * std::fabs(go.LossyScale().x);
  painter.Circle(c, s * 0.5f, kShade, 36);
  if (shownSeconds_ > 0) {
    painter.Text(label_, c, s * 0.3f, kLabel, s * 0.92f);
    return;
  }
  // The last step: nothing left to count, but the offer is not open yet.
  painter.Ring(c + eng::Vec2{0, s * 0.06f}, s * 0.09f, s * 0.14f, kLabel, 20);
  painter.Rect(c + eng::Vec2{0, -s * 0.08f}, {s * 0.34f, s * 0.24f}, kLabel);
}

}  // namespace sw
