#include "platform/Math.h"

namespace eng {

Quat Quat::Euler(Vec3 d) {
  auto axis = [](float deg, float ax, float ay, float az) {
    const float h = deg * kDeg2Rad * 0.5f;
    const float s = std::sin(h);
    return Quat{ax * s, ay * s, az * s, std::cos(h)};
  };
  // Applied Z first, then X, then Y: q = qy * qx * qz.
  return axis(d.y, 0, 1, 0) * axis(d.x, 1, 0, 0) * axis(d.z, 0, 0, 1);
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler() for the Z-X-Y order.
  const float sinx = 2.0f * (w * x - y * z);
  float ex, ey, ez;
  if (std::fabs(sinx) >= 0.9999f) {
    ex = std::copysign(90.0f, sinx);
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) / kDeg2Rad;
    ez = 0;
  } else {
    ex = std::asin(sinx) / kDeg2Rad;
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) / kDeg2Rad;
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) / kDeg2Rad;
  }
  // Careful: a tiny negative angle plus 360 rounds to 360 in float, and fmod keeps -0.
  auto wrap = [](float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    return a >= 360.0f ? 0.0f : a + 0.0f;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace eng
