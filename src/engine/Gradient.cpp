#include "engine/Gradient.h"

namespace eng {

// Keys are taken in the order added, which is expected to be by ascending time.
Color Gradient::Evaluate(float t) const {
  if (count <= 0) return Color{};
  if (t <= keys[0].time) return keys[0].color;
  for (int i = 1; i < count; ++i) {
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    if (t > b.time) continue;
    const float span = b.time - a.time;
    if (span <= 0) return b.color;
    return Color::Lerp(a.color, b.color, (t - a.time) / span);
  }
  return keys[count - 1].color;
}

}  // namespace eng
